#pragma once
// The engine's physics world service: rigid bodies, colliders, trigger events, queries and
// joints, simulated by Bullet behind engine types.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/physics/BallJointDesc.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/BodyHandle.h"
#include "platform/physics/ColliderDesc.h"
#include "platform/physics/ColliderHandle.h"
#include "platform/physics/HingeJointDesc.h"
#include "platform/physics/JointHandle.h"
#include "platform/physics/PhysicsPose.h"
#include "platform/physics/QueryTriggerPolicy.h"
#include "platform/physics/RayHit.h"
#include "platform/physics/RaycastFanMemo.h"
#include "platform/physics/TriggerEvent.h"

namespace nw {

// Owns every body, collider and joint added to it. Single-threaded: call it from the main
// thread only. Step must not be called re-entrantly. Operations on stale or unset handles do
// nothing and getters return defaults. Invalid arguments are refused with an error in the log.
// Two worlds built by the same calls in the same order and stepped alike stay bit-identical.
class PhysicsWorld {
public:
    // Number of layers; layer masks have bit n for layer n.
    static constexpr int LayerCount = 32;

    // An empty world with default gravity, all layers meeting and queries hitting triggers.
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances the simulation by exactly one step of dt seconds (dt finite and > 0), then
    // replaces the trigger events with those of this step.
    void Step(float dt);
    // Trigger events of the last Step: exits, then enters, then stays, each sorted by
    // (triggerId, otherId). Valid until the next Step.
    const std::vector<TriggerEvent>& GetTriggerEvents() const;

    // Gravity acceleration of dynamic bodies that use gravity; default (0, -9.81, 0).
    void SetGravity(const Vector3& gravity);
    // The current gravity acceleration.
    Vector3 GetGravity() const;
    // Whether layers a and b (0..31) touch and trigger each other; symmetric, default true.
    void SetLayerCollision(int a, int b, bool collide);
    // Whether layers a and b meet; false for layers outside 0..31.
    bool GetLayerCollision(int a, int b) const;
    // Whether queries with QueryTriggerPolicy::UseGlobal report triggers; default true.
    void SetQueriesHitTriggers(bool hit);
    // The global trigger setting of queries.
    bool GetQueriesHitTriggers() const;

    // Bodies.
    // Creates a body without colliders; an unset handle when desc is invalid.
    BodyHandle AddBody(const BodyDesc& desc);
    // Removes the body together with its colliders and joints.
    void RemoveBody(BodyHandle body);
    // True while the body exists.
    bool IsValid(BodyHandle body) const;
    // World pose of the body's frame.
    PhysicsPose GetPose(BodyHandle body) const;
    // Teleports the body (and its colliders) to pose and wakes it; no velocity is implied.
    void SetPose(BodyHandle body, const PhysicsPose& pose);
    // Kinematic: arrives at pose during the next step and pushes dynamic bodies on the way.
    // Dynamic: the same as SetPose.
    void MoveBody(BodyHandle body, const PhysicsPose& pose);
    // Velocity of the centre of mass, world units per second (kinematic: from its last move).
    Vector3 GetLinearVelocity(BodyHandle body) const;
    // Sets the velocity of a dynamic body and wakes it; kinematic bodies ignore it.
    void SetLinearVelocity(BodyHandle body, const Vector3& velocity);
    // Radians per second about world axes.
    Vector3 GetAngularVelocity(BodyHandle body) const;
    // Sets the spin of a dynamic body (frozen axes stay zero); kinematic bodies ignore it.
    void SetAngularVelocity(BodyHandle body, const Vector3& velocity);
    // True while Bullet has put the body to rest (it wakes when touched or changed).
    bool IsSleeping(BodyHandle body) const;
    // Switches between kinematic and dynamic; velocities are zeroed either way.
    void SetKinematic(BodyHandle body, bool kinematic);
    // Whether the body is kinematic; false for a stale handle.
    bool IsKinematic(BodyHandle body) const;
    // Whether world gravity accelerates the body; wakes it.
    void SetUseGravity(BodyHandle body, bool useGravity);
    // Whether world gravity accelerates the body; false for a stale handle.
    bool GetUseGravity(BodyHandle body) const;
    // Mass in kilograms, finite and > 0; the inertia scales with it.
    void SetMass(BodyHandle body, float mass);
    // Mass in kilograms (also kept while kinematic); 0 for a stale handle.
    float GetMass(BodyHandle body) const;
    // Locks rotation about each world axis.
    void SetFreezeRotation(BodyHandle body, bool x, bool y, bool z);
    // Drag factors as in BodyDesc, finite and >= 0.
    void SetDrag(BodyHandle body, float drag, float angularDrag);
    // World centre of mass, which follows from the body's solid colliders.
    Vector3 GetCenterOfMass(BodyHandle body) const;
    // Adds a force at the centre of mass, applied during the next step only (dynamic bodies).
    void AddForce(BodyHandle body, const Vector3& force);
    // Changes the velocity of a dynamic body at once by impulse / mass.
    void AddImpulse(BodyHandle body, const Vector3& impulse);
    // Impulse of force * (1 - d / radius), d the distance from explosionPosition to the
    // body's nearest solid collider (0 inside), directed from explosionPosition lowered by
    // upwardsModifier along -Y to the centre of mass. Nothing when d > radius; radius 0 means
    // no falloff. Dynamic bodies only.
    void AddExplosionForce(BodyHandle body, float force, const Vector3& explosionPosition,
                           float radius, float upwardsModifier = 0.0f);

    // Colliders.
    // Creates a collider on desc.body (or a static one); an unset handle when desc is invalid.
    ColliderHandle AddCollider(const ColliderDesc& desc);
    // Removes the collider; pairs it was in exit at the next Step.
    void RemoveCollider(ColliderHandle collider);
    // True while the collider exists.
    bool IsValid(ColliderHandle collider) const;
    // Grows whenever a body or a collider is added or removed: while it holds, IsValid gives
    // every body and collider handle the answer it gave before.
    std::uint64_t GetObjectChangeCount() const;
    // Enables or disables it; disabling ends its trigger pairs at the next Step.
    void SetColliderEnabled(ColliderHandle collider, bool enabled);
    // Whether the collider takes part; false for a stale handle.
    bool IsColliderEnabled(ColliderHandle collider) const;
    // Moves the collider to layer 0..31; its pairs follow the matrix from the next Step.
    void SetColliderLayer(ColliderHandle collider, int layer);
    // The collider's layer; 0 for a stale handle.
    int GetColliderLayer(ColliderHandle collider) const;
    // Pose relative to the owning body, or the world pose of a static collider (a teleport).
    void SetColliderPose(ColliderHandle collider, const PhysicsPose& pose);
    // The pose last given (relative to the body, or world for a static collider).
    PhysicsPose GetColliderPose(ColliderHandle collider) const;
    // Current world pose of the collider's frame.
    PhysicsPose GetColliderWorldPose(ColliderHandle collider) const;

    // Joints. Bodies joined by a joint do not collide with each other.
    // Hinges two bodies; an unset handle when a body is missing or the desc is invalid.
    JointHandle AddHingeJoint(const HingeJointDesc& desc);
    // Ball-joins two bodies; an unset handle when a body is missing or the desc is invalid.
    JointHandle AddBallJoint(const BallJointDesc& desc);
    // Removes the joint and wakes both bodies.
    void RemoveJoint(JointHandle joint);
    // True while the joint exists (it goes with either of its bodies).
    bool IsValid(JointHandle joint) const;

    // Queries. A collider is considered when bit (its layer) of layerMask is set and the trigger
    // policy admits it; disabled colliders never count.
    // Nearest collider along the ray within maxDistance (infinite allowed), exact for every
    // shape; equal distances go to the lower colliderId. A collider the ray starts inside is not
    // reported. None for a zero direction.
    std::optional<RayHit> Raycast(const Vector3& origin, const Vector3& direction,
                                  float maxDistance, std::uint32_t layerMask = ~0u,
                                  QueryTriggerPolicy policy = QueryTriggerPolicy::UseGlobal) const;
    // Every collider hit along the ray, nearest first (ties by colliderId).
    std::vector<RayHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance, std::uint32_t layerMask = ~0u,
                                   QueryTriggerPolicy policy = QueryTriggerPolicy::UseGlobal) const;
    // One nearest-hit ray from origin per entry of directions: out (resized to directions.size())
    // holds at i exactly what Raycast(origin, directions[i], maxDistance, layerMask, policy)
    // returns. Cheaper than separate casts: the shapes are gathered once for the whole fan. With
    // a memo, what the caller's previous fan worked out is reused where it still holds.
    void RaycastFan(const Vector3& origin, const std::vector<Vector3>& directions,
                    float maxDistance, std::uint32_t layerMask, QueryTriggerPolicy policy,
                    std::vector<std::optional<RayHit>>& out, RaycastFanMemo* memo = nullptr) const;
    // userIds of colliders overlapping the sphere, ascending and unique.
    std::vector<std::uint64_t> OverlapSphere(
        const Vector3& center, float radius, std::uint32_t layerMask = ~0u,
        QueryTriggerPolicy policy = QueryTriggerPolicy::UseGlobal) const;
    // userIds of colliders overlapping the box, ascending and unique.
    std::vector<std::uint64_t> OverlapBox(
        const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
        std::uint32_t layerMask = ~0u,
        QueryTriggerPolicy policy = QueryTriggerPolicy::UseGlobal) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace nw
