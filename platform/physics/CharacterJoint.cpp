/*
 * Holds a joint's settings and reports changes to the physics subsystem, which keeps the world
 * joint. Setters raise changed_ and mark the subsystem dirty instead of touching the world, and
 * enabling or disabling adds or removes the component there.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/physics/PhysicsSubsystem.h"
#include "platform/physics/Rigidbody.h"

namespace nw {

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    MarkChanged();
}

void CharacterJoint::SetAnchor(const Vector3& anchor) {
    anchor_ = anchor;
    MarkChanged();
}

void CharacterJoint::SetAxis(const Vector3& axis) {
    axis_ = axis;
    MarkChanged();
}

void CharacterJoint::SetSwingLimit(float degrees) {
    swingLimit_ = degrees;
    MarkChanged();
}

void CharacterJoint::SetTwistLimit(float degrees) {
    twistLimit_ = degrees;
    MarkChanged();
}

bool CharacterJoint::IsJoined() const {
    PhysicsSubsystem* physics = PhysicsSubsystem::Get();
    if (!physics || !registered_) return false;
    // Pending changes may create or drop the joint, so they are applied before the handle is
    // tested.
    physics->Flush();
    return physics->GetWorld().IsValid(handle_);
}

void CharacterJoint::MarkChanged() {
    changed_ = true;
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Get()) physics->MarkDirty();
}

void CharacterJoint::OnEnable() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Get()) physics->AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Get()) physics->RemoveJoint(*this);
}

}  // namespace nw
