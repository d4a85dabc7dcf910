#pragma once
// A half-line in world space, as made by cameras from screen points.

#include "platform/base/Math.h"

namespace nw {

struct Ray {
    Vector3 origin{0.0f};
    // Unit direction.
    Vector3 direction{0.0f, 0.0f, 1.0f};

    // The point distance units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace nw
