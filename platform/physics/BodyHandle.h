#pragma once
// Generation-checked reference to a body of a PhysicsWorld.

#include "platform/base/Handle.h"

namespace nw {

// Names a body slot of a PhysicsWorld; stale once the body is removed.
struct BodyHandleTag;
using BodyHandle = Handle<BodyHandleTag>;

}  // namespace nw
