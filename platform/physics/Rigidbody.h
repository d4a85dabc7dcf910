#pragma once
// A rigid body moved by the physics world. Its body is created when it becomes active and
// enabled, at its entity's world pose, with every collider on its entity and on children that
// have no nearer Rigidbody; disabling or destroying it removes the body (its colliders then join
// the next Rigidbody up or become static). After each physics step a dynamic body writes its pose
// to its entity's transform; a kinematic body follows its entity's transform (or MovePosition /
// MoveRotation). Moving a dynamic body's transform teleports the body at the next step. There is
// no interpolation: transforms change only in physics steps. Without an installed
// PhysicsSubsystem the settings are only stored.

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/physics/BodyHandle.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/PhysicsPose.h"

namespace nw {

class PhysicsWorld;

class Rigidbody final : public Component {
public:
    Rigidbody();

    // Mass in kilograms, finite and > 0 (other values are refused with an error).
    float GetMass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag: each step the velocity is divided by (1 + drag * dt); finite and >= 0.
    float GetDrag() const { return drag_; }
    void SetDrag(float drag);
    // The same for the angular velocity; finite and >= 0.
    float GetAngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    // Whether gravity accelerates the body.
    bool GetUseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // A kinematic body follows its transform and pushes dynamic bodies; switching zeroes the
    // velocities.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Rotation locks about the world axes.
    bool GetFreezeRotationX() const { return freezeRotationX_; }
    bool GetFreezeRotationY() const { return freezeRotationY_; }
    bool GetFreezeRotationZ() const { return freezeRotationZ_; }
    void SetFreezeRotation(bool x, bool y, bool z);

    // Velocity in world units per second (kept for the body's creation while there is none).
    Vector3 GetVelocity() const;
    // Sets the velocity of a dynamic body and wakes it; kinematic bodies ignore it.
    void SetVelocity(const Vector3& velocity);
    // Spin in radians per second about the world axes.
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    // Pushes a dynamic body at its centre of mass (see ForceMode); kinematic bodies ignore it.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Explosion push: force * (1 - d / radius) with d the distance from position to the body's
    // nearest collider, directed from position lowered by upwardsModifier to the centre of mass;
    // nothing beyond radius (radius 0: no falloff). The magnitude is read as mode says (Force:
    // acting over one physics step).
    void AddExplosionForce(float force, const Vector3& position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    // Kinematic: glides to position during the next step (and the transform follows).
    // Dynamic: teleports there at once.
    void MovePosition(const Vector3& position);
    // The same for the rotation.
    void MoveRotation(const Quaternion& rotation);
    // MovePosition then MoveRotation, without reading the present pose when both replace a
    // kinematic body's target.
    void MovePositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // World position of the body (its entity's while there is no body).
    Vector3 GetPosition() const;
    // World rotation of the body (its entity's while there is no body).
    Quaternion GetRotation() const;
    // True while the physics world has put the body to rest.
    bool IsSleeping() const;
    // Wakes a resting dynamic body.
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSubsystem;
    friend void RegisterPhysicsTypes();

    // The body's world once pending physics changes are applied; nullptr without a body.
    PhysicsWorld* GetBodyWorld() const;
    PhysicsPose GetEntityPose() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotationX_ = false;
    bool freezeRotationY_ = false;
    bool freezeRotationZ_ = false;

    // Used when the body is created.
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};

    // World state, kept by PhysicsSubsystem.
    BodyHandle handle_;
    PhysicsPose lastPose_;  // pose last exchanged between body and entity
    PhysicsPose moveTarget_;
    bool hasMoveTarget_ = false;
    bool registered_ = false;
    // handle_ as last found valid, at this world object change count (PhysicsSubsystem::IsLive).
    BodyHandle liveHandle_;
    std::uint64_t liveAt_ = ~0ull;
    int depth_ = 0;  // number of ancestors, so that parents are written before children
};

}  // namespace nw
