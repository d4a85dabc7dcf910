#pragma once
// Generation-checked reference to a joint of a PhysicsWorld.

#include "platform/base/Handle.h"

namespace nw {

// Names a joint slot of a PhysicsWorld; stale once the joint is removed.
struct JointHandleTag;
using JointHandle = Handle<JointHandleTag>;

}  // namespace nw
