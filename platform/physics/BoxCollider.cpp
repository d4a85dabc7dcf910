/*
 * Turns a box's edge lengths into the shape the world builds and into half sizes for bounds; the
 * setter stores any value, and a bad size is refused only when FillShape runs.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <fmt/format.h>

namespace nw {

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    MarkShapeChanged();
}

bool BoxCollider::FillShape(ColliderDesc& desc, const Vector3& scale, std::string& error) const {
    if (!std::isfinite(size_.x) || !std::isfinite(size_.y) || !std::isfinite(size_.z) ||
        size_.x < 0 || size_.y < 0 || size_.z < 0) {
        error = fmt::format("size must be finite and >= 0 (got [{}, {}, {}])", size_.x, size_.y,
                            size_.z);
        return false;
    }
    desc.shape = ColliderDesc::Shape::Box;
    desc.size = size_ * scale;
    return true;
}

Vector3 BoxCollider::GetLocalExtents(const Vector3& scale) const {
    // Bounds can be asked for with a size FillShape would refuse, hence the abs: -2 at scale 3
    // gives 3.
    return glm::abs(size_) * scale * 0.5f;
}

}  // namespace nw
