#pragma once
// A navigation agent: walks its entity along paths on the active scene's navigation mesh at
// constant speed, keeps it on the mesh's height and turns it about +Y to face its motion.
// Each Update advances the agent by the frame's game time. An entity with an active kinematic
// Rigidbody is moved through MovePosition / MoveRotation (so its colliders sweep triggers);
// otherwise the transform is written directly. Moving the entity by other means is noticed at
// the next call: the agent continues from there (re-planning its current path).

#include <cstdint>
#include <string>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/navigation/NavPathFollower.h"

namespace nw {

class NavMesh;
class Rigidbody;

class NavMeshAgent final : public Component {
public:
    // Finds a path from the agent to target on the current mesh and follows it from the next
    // Update (partial when target cannot be reached: it then ends at the nearest reachable
    // point). Does not change the stopped flag. Returns false and keeps the current path when
    // there is no mesh (logged once per agent) or no path (the agent or target is off the
    // mesh; logged once until a destination succeeds).
    bool SetDestination(const Vector3& target);
    // End of the current path on the mesh (or of the last one after arrival); the agent's
    // position before it was ever given a destination.
    Vector3 GetDestination() const;
    // Halts the agent where it is and keeps its path; Resume walks on along it.
    void Stop();
    void Resume();
    bool IsStopped() const { return follower_.IsStopped(); }
    // Stop() for true, Resume() for false.
    void SetIsStopped(bool stopped);
    // Drops the path; the agent stands until its next destination.
    void ResetPath();
    // Moves the agent at once to the mesh point nearest position (within the mesh's search
    // extents) and drops its path. False, without moving, when there is no mesh or no mesh
    // near position.
    bool Warp(const Vector3& position);

    // Path length left (0 without a path, so also on arrival).
    float GetRemainingDistance() const { return follower_.GetRemainingDistance(); }
    // True from a successful SetDestination until arrival or ResetPath.
    bool HasPath() const { return follower_.HasPath(); }
    // Always false: paths are computed at once.
    bool IsPathPending() const { return false; }
    // True when the current path ends short of the requested destination.
    bool IsPathPartial() const { return follower_.IsPathPartial(); }
    // Velocity of the last Update's move; zero when it did not move.
    Vector3 GetVelocity() const { return follower_.GetVelocity(); }

    // Speed along the path, units per second, >= 0 (default 3.5).
    float GetSpeed() const { return speed_; }
    void SetSpeed(float unitsPerSecond);
    // Turning speed toward the motion, degrees per second, >= 0 (default 120).
    float GetAngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    // Path length left at which the agent counts as arrived, >= 0 (default 0).
    float GetStoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    // Stored for level data (default 8, >= 0); the agent moves at constant speed.
    float GetAcceleration() const { return acceleration_; }
    void SetAcceleration(float unitsPerSecondSquared);
    // Stored for level data (default true); the agent always stops exactly at the end.
    bool GetAutoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool autoBraking) { autoBraking_ = autoBraking; }
    // Height of the entity's origin above the mesh (default 0: the origin is at the feet).
    float GetBaseOffset() const { return baseOffset_; }
    void SetBaseOffset(float offset);
    // Whether the agent turns its entity to face its motion (default true).
    bool GetUpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }

    void Awake() override;
    void Update() override;

private:
    friend void RegisterNavigationTypes();

    // True for a finite value >= 0; otherwise logs an error naming the agent and the value
    // kept instead.
    bool CheckNonNegative(float value, float kept, const char* name) const;
    // Hands the tuning fields to the path follower.
    void ApplyTuning();
    // Brings the agent's idea of its pose up to date with moves made by others.
    void SyncPose();
    // Moves the entity to position_ / rotation_, through its kinematic body if it has one.
    void WritePose(bool rotation);
    Rigidbody* GetKinematicBody() const;
    // The mesh agents walk on now, or nullptr after logging why (once per agent).
    const NavMesh* GetMeshOrReport();
    Vector3 GetFeet() const { return position_ - Vector3(0.0f, baseOffset_, 0.0f); }

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    bool autoBraking_ = true;
    float baseOffset_ = 0.0f;
    // The polygon under the agent at its last move, on the mesh it was sampled on.
    std::uint64_t polygon_ = 0;
    const NavMesh* polygonMesh_ = nullptr;
    bool updateRotation_ = true;

    NavPathFollower follower_;
    // Where the agent has put its entity (it may still be on its way there through the
    // physics step), and the transform as last read.
    Vector3 position_{0.0f};
    Quaternion rotation_{1, 0, 0, 0};
    Vector3 seenPosition_{0.0f};
    Quaternion seenRotation_{1, 0, 0, 0};
    bool synced_ = false;
    bool pendingMove_ = false;  // a kinematic move was asked for and has not shown yet
    bool hasDestination_ = false;
    Vector3 requested_{0.0f};
    bool meshErrorLogged_ = false;
    bool pathErrorLogged_ = false;
};

}  // namespace nw
