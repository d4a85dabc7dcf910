/*
 * Turns a local radius and the entity's scale into the sphere given to physics, refusing a radius
 * that is not finite and positive.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace nw {

namespace {
// A zero scale still leaves a valid, if tiny, shape.
constexpr float MinRadius = 1.0e-4f;
}  // namespace

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

bool SphereCollider::FillShape(ColliderDesc& desc, const Vector3& scale, std::string& error) const {
    if (!std::isfinite(radius_) || radius_ <= 0) {
        error = fmt::format("radius must be finite and > 0 (got {})", radius_);
        return false;
    }
    desc.shape = ColliderDesc::Shape::Sphere;
    // The largest component keeps the shape round: radius 0.5 with scale (1, 3, 2) gives 1.5, and
    // scale zero gives MinRadius.
    desc.radius = std::max(MinRadius, radius_ * std::max({scale.x, scale.y, scale.z}));
    return true;
}

Vector3 SphereCollider::GetLocalExtents(const Vector3& scale) const {
    return Vector3(std::abs(radius_) * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace nw
