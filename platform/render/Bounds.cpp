/*
 * Converts between the centre form in which a box is stored and the corner form in which growing,
 * point tests and transforming are done.
 */
#include "platform/render/Bounds.h"

#include <glm/common.hpp>

namespace nw {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    // On one axis, min 2 and max 6 give centre 4 and extent 2.
    return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
}

void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(GetMin(), point), glm::max(GetMax(), point));
}

bool Bounds::Contains(const Vector3& point) const {
    Vector3 lo = GetMin(), hi = GetMax();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x &&
           point.y <= hi.y && point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    // Boxes meet when, on every axis, the centres are no further apart than the summed half-sizes.
    Vector3 d = glm::abs(center - other.center);
    Vector3 e = extents + other.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    Vector3 lo(0.0f), hi(0.0f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: i = 5 is +x, -y, +z.
        Vector3 corner =
            center + Vector3((i & 1) ? extents.x : -extents.x, (i & 2) ? extents.y : -extents.y,
                             (i & 4) ? extents.z : -extents.z);
        Vector3 p = Vector3(matrix * Vector4(corner, 1.0f));
        // The first corner seeds the range; starting from zero would pull the origin into the box.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return FromMinMax(lo, hi);
}

}  // namespace nw
