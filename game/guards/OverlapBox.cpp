#include "game/guards/OverlapBox.h"

#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace nw {

std::vector<Collider*> OverlapBox::GetCollidingObjects(std::uint32_t layers) const {
    const Transform& t = GetTransform();
    // A negative scale mirrors the entity but must not give the box a negative size.
    const Vector3 halfExtents = glm::abs(t.GetLocalScale()) * 0.5f;
    return Physics::OverlapBox(t.GetPosition(), halfExtents, Quaternion(1, 0, 0, 0), layers,
                               queryTriggerInteraction);
}

}  // namespace nw
