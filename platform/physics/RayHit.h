#pragma once
// One collider hit by a ray.

#include <cstdint>

#include "platform/base/Math.h"

namespace nw {

// Result of a ray query, in world space.
struct RayHit {
    Vector3 point{0.0f};
    // Unit surface normal at point, facing the ray's origin side.
    Vector3 normal{0.0f};
    // Distance from the ray's origin to point.
    float distance = 0.0f;
    // userId of the collider hit.
    std::uint64_t colliderId = 0;
};

}  // namespace nw
