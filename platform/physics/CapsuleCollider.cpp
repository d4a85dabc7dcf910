/*
 * Checks a capsule's radius, height and axis and scales them for the world shape and for bounds.
 * The setters store any value and mark the shape changed; the checks wait until FillShape, so
 * GetLocalExtents has to cope with unchecked fields.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace nw {

namespace {
constexpr float MinRadius = 1.0e-4f;

// Scale of the radius: the larger of the two axes across the capsule's own.
float CrossScale(const Vector3& scale, int axis) {
    // The modulo picks the other two axes: for axis 1 they are 2 and 0, so scale (2, 5, 3) gives
    // 3.
    return std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
}
}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = direction;
    MarkShapeChanged();
}

bool CapsuleCollider::FillShape(ColliderDesc& desc, const Vector3& scale,
                                std::string& error) const {
    if (!std::isfinite(radius_) || radius_ <= 0) {
        error = fmt::format("radius must be finite and > 0 (got {})", radius_);
        return false;
    }
    if (!std::isfinite(height_) || height_ < 0) {
        error = fmt::format("height must be finite and >= 0 (got {})", height_);
        return false;
    }
    if (direction_ < 0 || direction_ > 2) {
        error = fmt::format("direction must be 0 (X), 1 (Y) or 2 (Z) (got {})", direction_);
        return false;
    }
    desc.shape = ColliderDesc::Shape::Capsule;
    desc.axis = static_cast<ColliderDesc::Axis>(direction_);
    // A zero scale would give radius 0, which ColliderDesc does not allow.
    desc.radius = std::max(MinRadius, radius_ * CrossScale(scale, direction_));
    desc.height = height_ * scale[direction_];
    return true;
}

Vector3 CapsuleCollider::GetLocalExtents(const Vector3& scale) const {
    // An unchecked direction would index outside the vectors below.
    const int axis = std::clamp(direction_, 0, 2);
    const float radius = std::abs(radius_) * CrossScale(scale, axis);
    Vector3 half(radius);
    // The height includes the caps, so radius 0.5 with height 0.6 still reaches 0.5 along the
    // axis.
    half[axis] = std::max(radius, std::abs(height_) * scale[axis] * 0.5f);
    return half;
}

}  // namespace nw
