/*
 * Fronts one physics body: settings are kept in fields and passed on to the world while a body
 * exists. The setters for mass, drag, gravity, kinematic state and rotation locks store the value
 * before asking GetBodyWorld for the world, so the value is kept when there is no body. For a
 * registered body that call first applies pending physics changes, so even a getter can trigger
 * that work. Moves go three ways: without a body they write the transform, a kinematic body
 * records a target, and a dynamic body teleports with its transform.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSubsystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace nw {

namespace {

// Only logs, so the calling setter must return by itself to leave the old value in place.
void RefuseValue(const Rigidbody& body, const char* what, float value, const char* rule) {
    Log::Error(fmt::format("Rigidbody on \"{}\": {} must be {} (got {}); ignored",
                           body.GetEntity().GetPath(), what, rule, value),
               &body);
}

}  // namespace

// The handle is checked after Flush because applying pending changes can create or remove the
// body. Callers must handle nullptr, which also covers a missing subsystem and an unregistered
// component.
PhysicsWorld* Rigidbody::GetBodyWorld() const {
    PhysicsSubsystem* physics = PhysicsSubsystem::Get();
    if (!physics || !registered_) return nullptr;
    physics->Flush();
    PhysicsWorld& world = physics->GetWorld();
    return world.IsValid(handle_) ? &world : nullptr;
}

PhysicsPose Rigidbody::GetEntityPose() const {
    const Transform& t = GetTransform();
    return PhysicsPose{t.GetPosition(), t.GetRotation()};
}

void Rigidbody::SetMass(float mass) {
    // NaN <= 0 is false, so the comparison alone would let NaN through; isfinite stops it and
    // infinity.
    if (!std::isfinite(mass) || mass <= 0) {
        RefuseValue(*this, "mass", mass, "finite and > 0");
        return;
    }
    mass_ = mass;
    if (PhysicsWorld* world = GetBodyWorld()) world->SetMass(handle_, mass);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) {
        RefuseValue(*this, "drag", drag, "finite and >= 0");
        return;
    }
    drag_ = drag;
    // The world takes both drags in one call, so the unchanged one is sent along.
    if (PhysicsWorld* world = GetBodyWorld()) world->SetDrag(handle_, drag_, angularDrag_);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    if (!std::isfinite(angularDrag) || angularDrag < 0) {
        RefuseValue(*this, "angularDrag", angularDrag, "finite and >= 0");
        return;
    }
    angularDrag_ = angularDrag;
    if (PhysicsWorld* world = GetBodyWorld()) world->SetDrag(handle_, drag_, angularDrag_);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (PhysicsWorld* world = GetBodyWorld()) world->SetUseGravity(handle_, useGravity);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not reach the resets below, which would stop the body's
    // stored motion and drop a pending move.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    velocity_ = Vector3(0.0f);
    angularVelocity_ = Vector3(0.0f);
    // A target recorded for the kinematic body must not carry over into the other mode.
    hasMoveTarget_ = false;
    if (PhysicsWorld* world = GetBodyWorld()) {
        world->SetKinematic(handle_, kinematic);
        lastPose_ = world->GetPose(handle_);
    }
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX_ = x;
    freezeRotationY_ = y;
    freezeRotationZ_ = z;
    if (PhysicsWorld* world = GetBodyWorld()) world->SetFreezeRotation(handle_, x, y, z);
}

// With a body the world's value counts; velocity_ is the fallback, and SetVelocity and AddForce
// leave it alone while a body exists.
Vector3 Rigidbody::GetVelocity() const {
    if (PhysicsWorld* world = GetBodyWorld()) return world->GetLinearVelocity(handle_);
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!IsFinite(velocity)) {
        Log::Error(fmt::format("Rigidbody on \"{}\": velocity must be finite; ignored",
                               GetEntity().GetPath()),
                   this);
        return;
    }
    if (PhysicsWorld* world = GetBodyWorld()) {
        world->SetLinearVelocity(handle_, velocity);
    } else if (!isKinematic_) {
        velocity_ = velocity;
    }
}

Vector3 Rigidbody::GetAngularVelocity() const {
    if (PhysicsWorld* world = GetBodyWorld()) return world->GetAngularVelocity(handle_);
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (!IsFinite(velocity)) {
        Log::Error(fmt::format("Rigidbody on \"{}\": angular velocity must be finite; ignored",
                               GetEntity().GetPath()),
                   this);
        return;
    }
    if (PhysicsWorld* world = GetBodyWorld()) {
        world->SetAngularVelocity(handle_, velocity);
    } else if (!isKinematic_) {
        angularVelocity_ = velocity;
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    if (!IsFinite(force)) {
        Log::Error(fmt::format("Rigidbody on \"{}\": force must be finite; ignored",
                               GetEntity().GetPath()),
                   this);
        return;
    }
    PhysicsWorld* world = GetBodyWorld();
    switch (mode) {
        case ForceMode::Force:
            // A force only acts inside a step; without a body there is nothing to act on.
            if (world) world->AddForce(handle_, force);
            break;
        case ForceMode::Impulse:
            if (world) {
                world->AddImpulse(handle_, force);
            } else {
                // Without a body the impulse goes into the stored velocity: 10 on a mass of 2 adds
                // 5. SetMass refuses zero, which keeps this division valid.
                velocity_ += force / mass_;
            }
            break;
        case ForceMode::VelocityChange:
            if (world) {
                // Adds to the present velocity without using the mass, so light and heavy bodies
                // change alike.
                world->SetLinearVelocity(handle_, world->GetLinearVelocity(handle_) + force);
            } else {
                velocity_ += force;
            }
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    PhysicsWorld* world = GetBodyWorld();
    if (!world || isKinematic_) return;
    // The world applies an impulse; the other modes are converted into one.
    float impulse = force;
    // Force over one fixed step becomes force * dt, so 500 with a 0.02 s step gives an impulse of
    // 10. VelocityChange is multiplied by the mass, so 3 on a mass of 4 gives 12. Impulse passes
    // unchanged.
    if (mode == ForceMode::Force) {
        impulse = force * Time::GetFixedDeltaTime();
    } else if (mode == ForceMode::VelocityChange) {
        impulse = force * mass_;
    }
    world->AddExplosionForce(handle_, impulse, position, radius, upwardsModifier);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!IsFinite(position)) {
        Log::Error(fmt::format("Rigidbody on \"{}\": MovePosition needs a finite position",
                               GetEntity().GetPath()),
                   this);
        return;
    }
    PhysicsWorld* world = GetBodyWorld();
    if (!world) {
        GetTransform().SetPosition(position);
        return;
    }
    if (isKinematic_) {
        // The first move seeds the whole target from the body's pose, so the rotation is defined
        // when only a position is given. A later move keeps the part already set, which lets
        // MovePosition and MoveRotation combine in either order.
        if (!hasMoveTarget_) moveTarget_ = world->GetPose(handle_);
        moveTarget_.position = position;
        hasMoveTarget_ = true;
        return;
    }
    PhysicsPose pose = world->GetPose(handle_);
    pose.position = position;
    world->SetPose(handle_, pose);
    // Writes the body's rotation along with the new position, then records the shared pose in
    // lastPose_, so that body, entity and record agree.
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    lastPose_ = pose;
}

// The shortcut replaces the whole kinematic target, so nothing needs seeding from the present
// pose. Other cases fall through to the two single moves, which check their own argument: a finite
// position with a NaN rotation still moves the position and logs an error for the rotation.
void Rigidbody::MovePositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    const Quaternion q = glm::normalize(rotation);
    const bool finite = IsFinite(position) && IsFinite(q);
    if (finite && isKinematic_ && GetBodyWorld()) {
        moveTarget_ = PhysicsPose{position, q};
        hasMoveTarget_ = true;
        return;
    }
    MovePosition(position);
    MoveRotation(rotation);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    PhysicsWorld* world = GetBodyWorld();
    const Quaternion q = glm::normalize(rotation);
    // Tested after normalising, which turns a quaternion with a NaN or infinite component into one
    // that is not finite.
    if (!IsFinite(q)) {
        Log::Error(fmt::format("Rigidbody on \"{}\": MoveRotation needs a finite, non-zero "
                               "rotation",
                               GetEntity().GetPath()),
                   this);
        return;
    }
    if (!world) {
        GetTransform().SetRotation(q);
        return;
    }
    if (isKinematic_) {
        // Seeds the position part, as MovePosition does for the rotation.
        if (!hasMoveTarget_) moveTarget_ = world->GetPose(handle_);
        moveTarget_.rotation = q;
        hasMoveTarget_ = true;
        return;
    }
    PhysicsPose pose = world->GetPose(handle_);
    pose.rotation = q;
    world->SetPose(handle_, pose);
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    lastPose_ = pose;
}

Vector3 Rigidbody::GetPosition() const {
    if (PhysicsWorld* world = GetBodyWorld()) return world->GetPose(handle_).position;
    return GetTransform().GetPosition();
}

Quaternion Rigidbody::GetRotation() const {
    if (PhysicsWorld* world = GetBodyWorld()) return world->GetPose(handle_).rotation;
    return GetTransform().GetRotation();
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* world = GetBodyWorld();
    // Without a body the answer is false.
    return world && world->IsSleeping(handle_);
}

void Rigidbody::WakeUp() {
    PhysicsWorld* world = GetBodyWorld();
    if (!world || isKinematic_) return;
    // Setting the velocity is the world's way to wake a body without changing it.
    world->SetLinearVelocity(handle_, world->GetLinearVelocity(handle_));
}

Rigidbody::Rigidbody() {
    // This count is shared by all colliders and goes up when a Rigidbody is made, enabled or
    // disabled, even with no subsystem installed. A comparison with an earlier value shows that
    // such a change happened.
    ++Collider::rigidbodyEpoch_;
}

void Rigidbody::OnEnable() {
    ++Collider::rigidbodyEpoch_;
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Get()) physics->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    ++Collider::rigidbodyEpoch_;
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Get()) physics->RemoveRigidbody(*this);
}

}  // namespace nw
