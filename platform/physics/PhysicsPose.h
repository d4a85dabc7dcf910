#pragma once
// Position and rotation of a physics object.

#include "platform/base/Math.h"

namespace nw {

// A rigid pose: position in world units and a unit rotation; scale is not part of physics.
struct PhysicsPose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace nw
