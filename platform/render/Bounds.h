#pragma once
// An axis-aligned box given by its centre and half-size (extents).

#include "platform/base/Math.h"

namespace nw {

struct Bounds {
    Vector3 center{0.0f};
    // Half the size along each axis (never negative).
    Vector3 extents{0.0f};

    // Box spanning min to max.
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);
    // Corners and full size.
    Vector3 GetMin() const { return center - extents; }
    Vector3 GetMax() const { return center + extents; }
    Vector3 GetSize() const { return extents * 2.0f; }
    // Grows the box to hold point.
    void Encapsulate(const Vector3& point);
    // True when point lies inside or on the box.
    bool Contains(const Vector3& point) const;
    // True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    // Box holding this box's eight corners moved by matrix.
    Bounds Transformed(const Matrix4& matrix) const;
};

}  // namespace nw
