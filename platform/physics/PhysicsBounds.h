#pragma once
// An axis-aligned box in world space, as reported by colliders.

#include "platform/base/Math.h"

namespace nw {

// A box given by its centre and half-size (extents) along the world axes.
struct PhysicsBounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    // Corner with the smallest coordinates.
    Vector3 GetMin() const { return center - extents; }
    // Corner with the largest coordinates.
    Vector3 GetMax() const { return center + extents; }
    // Full edge lengths.
    Vector3 GetSize() const { return extents * 2.0f; }
    // True when point lies inside or on the box.
    bool Contains(const Vector3& point) const {
        const Vector3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

}  // namespace nw
