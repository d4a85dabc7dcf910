/*
 * Ties a collider component to the physics world and finds the Rigidbody it moves with. Enabling,
 * disabling and destroying are passed on to PhysicsSubsystem, while field changes set
 * shapeChanged_ and mark it dirty; subclasses supply the shape and its extents. The upward search
 * for a body is cached with the entities it passed and reused while rigidbodyEpoch_ and that chain
 * stay the same.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSubsystem.h"
#include "platform/physics/Rigidbody.h"

namespace nw {

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    MarkShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeChanged();
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    // The epoch covers bodies that are made, enabled or disabled; the chain check covers entities
    // that got another parent.
    if (attachedEpoch_ == rigidbodyEpoch_ && AttachmentHolds()) return attached_.Get();
    attached_.Reset();
    attachedChain_.clear();
    attachedEpoch_ = rigidbodyEpoch_;
    for (Entity* e = &GetEntity(); e; e = e->GetParent()) {
        // Recorded before its bodies are looked at, so the chain includes the body's own entity.
        attachedChain_.emplace_back(e);
        for (Rigidbody* body : e->GetComponents<Rigidbody>()) {
            if (body->IsActiveAndEnabled() && !body->IsDestroying()) {
                attached_ = Ref<Rigidbody>(body);
                return body;
            }
        }
    }
    return nullptr;
}

bool Collider::AttachmentHolds() const {
    // A destroyed body must not pass for an empty reference, which is the valid answer for a
    // static collider.
    if (attached_.IsDestroyed()) return false;
    const Rigidbody* body = attached_.Get();
    if (body && (!body->IsActiveAndEnabled() || body->IsDestroying())) return false;
    const Entity* e = &GetEntity();
    for (const Ref<Entity>& link : attachedChain_) {
        if (link.Get() != e) return false;
        e = e->GetParent();
    }
    // Without a body the chain reached the root; a new parent above it may bring one.
    return body != nullptr || e == nullptr;
}

PhysicsBounds Collider::GetBounds() const {
    const Transform& t = GetTransform();
    const Vector3 half = GetLocalExtents(glm::abs(t.GetLossyScale()));
    const glm::mat3 rotation = glm::mat3_cast(t.GetRotation());
    // The box around a turned box: each world extent sums the absolute projections.
    Vector3 extents(0.0f);
    // Half sizes (1, 1, 1) turned 45 degrees about Y give about (1.41, 1, 1.41).
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(rotation[axis]) * half[axis];
    return PhysicsBounds{t.TransformPoint(center_), extents};
}

bool Collider::IsInWorld() const {
    PhysicsSubsystem* physics = PhysicsSubsystem::Get();
    if (!physics || !registered_) return false;
    physics->Flush();
    return physics->GetWorld().IsValid(handle_);
}

void Collider::MarkShapeChanged() {
    shapeChanged_ = true;
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Get()) physics->MarkDirty();
}

void Collider::OnEnable() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Get()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Get()) physics->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Get()) physics->ReleaseCollider(*this);
}

}  // namespace nw
