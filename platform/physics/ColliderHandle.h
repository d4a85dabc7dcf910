#pragma once
// Generation-checked reference to a collider of a PhysicsWorld.

#include "platform/base/Handle.h"

namespace nw {

// Names a collider slot of a PhysicsWorld; stale once the collider is removed.
struct ColliderHandleTag;
using ColliderHandle = Handle<ColliderHandleTag>;

}  // namespace nw
