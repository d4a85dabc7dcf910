/*
 * Walks an entity along a path on the scene's navigation mesh. SetDestination plans from the
 * agent's feet; while a path is active, Update steps the follower, corrects the height from the
 * mesh and writes the pose to the kinematic body or the transform. position_ and rotation_ hold
 * the pose last asked for, which can be ahead of the transform until a physics step, so SyncPose
 * must run before planning or moving. The follower works with feet positions: the base offset is
 * subtracted on the way in and added on the way out.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSubsystem.h"
#include "platform/physics/Rigidbody.h"

namespace nw {

namespace {

// A move of the entity by someone else beyond this distance re-plans the current path.
constexpr float kReplanDistance = 1e-3f;
// Tolerances for recognising a pose the agent itself asked the physics step for.
constexpr float kSamePosition = 1e-4f;
// The dot product is the cosine of half the angle between the rotations, so this accepts a
// difference of about 0.16 degrees.
constexpr float kSameRotationDot = 1.0f - 1e-6f;
// Used in place of bad values from level data.
constexpr float kDefaultSpeed = 3.5f;
constexpr float kDefaultAngularSpeed = 120.0f;
constexpr float kDefaultAcceleration = 8.0f;

// The absolute value matters because q and -q describe the same rotation.
bool NearRotation(const Quaternion& a, const Quaternion& b) {
    return std::abs(glm::dot(a, b)) >= kSameRotationDot;
}

std::string FormatPoint(const Vector3& p) {
    return fmt::format("({:g}, {:g}, {:g})", p.x, p.y, p.z);
}

}  // namespace

// Only judges and logs: kept appears in the message, and the caller must do the keeping. Infinity
// passes >= 0, hence the finite test.
bool NavMeshAgent::CheckNonNegative(float value, float kept, const char* name) const {
    if (std::isfinite(value) && value >= 0.0f) return true;
    Log::Error(fmt::format("NavMeshAgent on \"{}\": {} must be a finite number >= 0 (got {:g}); "
                           "kept {:g}",
                           GetEntity().GetPath(), name, value, kept),
               this);
    return false;
}

void NavMeshAgent::ApplyTuning() {
    follower_.SetSpeed(speed_);
    follower_.SetAngularSpeed(angularSpeed_);
    follower_.SetStoppingDistance(stoppingDistance_);
}

void NavMeshAgent::Awake() {
    // Level data may hold anything; fall back to the defaults rather than walk oddly.
    if (!CheckNonNegative(speed_, kDefaultSpeed, "speed")) speed_ = kDefaultSpeed;
    if (!CheckNonNegative(angularSpeed_, kDefaultAngularSpeed, "angularSpeed")) {
        angularSpeed_ = kDefaultAngularSpeed;
    }
    if (!CheckNonNegative(stoppingDistance_, 0.0f, "stoppingDistance")) stoppingDistance_ = 0.0f;
    if (!CheckNonNegative(acceleration_, kDefaultAcceleration, "acceleration")) {
        acceleration_ = kDefaultAcceleration;
    }
    if (!std::isfinite(baseOffset_)) {
        Log::Error(fmt::format("NavMeshAgent on \"{}\": baseOffset must be finite; kept 0",
                               GetEntity().GetPath()),
                   this);
        baseOffset_ = 0.0f;
    }
    // Must follow the checks above, so that the follower starts with the corrected values.
    ApplyTuning();
}

void NavMeshAgent::SetSpeed(float unitsPerSecond) {
    if (!CheckNonNegative(unitsPerSecond, speed_, "speed")) return;
    speed_ = unitsPerSecond;
    ApplyTuning();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    if (!CheckNonNegative(degreesPerSecond, angularSpeed_, "angularSpeed")) return;
    angularSpeed_ = degreesPerSecond;
    ApplyTuning();
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    if (!CheckNonNegative(distance, stoppingDistance_, "stoppingDistance")) return;
    stoppingDistance_ = distance;
    ApplyTuning();
}

void NavMeshAgent::SetAcceleration(float unitsPerSecondSquared) {
    if (!CheckNonNegative(unitsPerSecondSquared, acceleration_, "acceleration")) return;
    // No ApplyTuning here, since acceleration is not handed to the follower.
    acceleration_ = unitsPerSecondSquared;
}

void NavMeshAgent::SetBaseOffset(float offset) {
    if (!std::isfinite(offset)) {
        Log::Error(fmt::format("NavMeshAgent on \"{}\": baseOffset must be finite; kept {:g}",
                               GetEntity().GetPath(), baseOffset_),
                   this);
        return;
    }
    baseOffset_ = offset;
}

// Looked up for each write, so a body that is added, disabled or made non-kinematic takes effect
// at the next move.
Rigidbody* NavMeshAgent::GetKinematicBody() const {
    Rigidbody* body = GetEntity().GetComponent<Rigidbody>();
    if (!body || !body->IsKinematic() || !body->IsActiveAndEnabled() || body->IsDestroying()) {
        return nullptr;
    }
    return body;
}

const NavMesh* NavMeshAgent::GetMeshOrReport() {
    NavigationSubsystem* navigation = NavigationSubsystem::Get();
    if (const NavMesh* mesh = navigation ? navigation->GetNavMesh() : nullptr) return mesh;
    if (meshErrorLogged_) return nullptr;
    meshErrorLogged_ = true;
    std::string why;
    if (!navigation) {
        why = "navigation is not installed";
    } else if (!navigation->GetLastError().empty()) {
        why = "there is no navigation mesh (" + navigation->GetLastError() + ")";
    } else {
        why = fmt::format("scene \"{}\" has no navigation mesh (it has no NavMeshBaker)",
                          GetEntity().GetScene().GetName());
    }
    Log::Error(fmt::format("NavMeshAgent on \"{}\": {}; destinations are ignored",
                           GetEntity().GetPath(), why),
               this);
    return nullptr;
}

// Tells three cases apart while a kinematic move is pending: the body arrived, the transform has
// not changed yet, or someone else moved the entity. Without a pending move, only the distance
// from position_ decides whether to plan again; a rotation made by others is just adopted.
void NavMeshAgent::SyncPose() {
    const Transform& t = GetTransform();
    const Vector3 p = t.GetPosition();
    const Quaternion q = t.GetRotation();
    if (synced_ && pendingMove_) {
        const bool applied =
            glm::distance(p, position_) <= kSamePosition && NearRotation(q, rotation_);
        // Compared exactly, against the last reading. If the agent asked for x = 0.1 and the
        // transform still reads the old 0, position_ stays 0.1 and the next Update steps on from
        // there instead of repeating the step.
        const bool untouched = p == seenPosition_ && q == seenRotation_;
        seenPosition_ = p;
        seenRotation_ = q;
        // No physics step since the move was asked for: the body is still on its way.
        if (!applied && untouched) return;
        pendingMove_ = false;
        if (applied) {
            position_ = p;
            rotation_ = q;
            return;
        }
    }
    // The first sync has no earlier pose to compare with, so it never counts as a move.
    const bool moved = synced_ && glm::distance(p, position_) > kReplanDistance;
    position_ = p;
    rotation_ = q;
    seenPosition_ = p;
    seenRotation_ = q;
    synced_ = true;
    if (!moved || !follower_.HasPath()) return;
    // Put somewhere else (a teleport, a moving parent): the straight leg to the next corner
    // may now cross a wall, so plan again from here.
    NavigationSubsystem* navigation = NavigationSubsystem::Get();
    if (const NavMesh* mesh = navigation ? navigation->GetNavMesh() : nullptr) {
        // Plans to the point originally asked for, not to the end of the old path, which may have
        // been partial. GetFeet already uses the position adopted above.
        follower_.SetDestination(*mesh, GetFeet(), requested_);
    }
}

void NavMeshAgent::WritePose(bool rotation) {
    if (Rigidbody* body = GetKinematicBody()) {
        if (rotation) {
            body->MovePositionAndRotation(position_, rotation_);
        } else {
            body->MovePosition(position_);
        }
        // Lets the next SyncPose expect a transform that still lags behind position_.
        pendingMove_ = true;
        return;
    }
    Transform& t = GetTransform();
    if (rotation) {
        t.SetPositionAndRotation(position_, rotation_);
    } else {
        t.SetPosition(position_);
    }
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // GetFeet reads position_, so it has to be current before the path is planned from it.
    SyncPose();
    const NavMesh* mesh = GetMeshOrReport();
    if (!mesh) return false;
    if (!follower_.SetDestination(*mesh, GetFeet(), target)) {
        if (!pathErrorLogged_) {
            pathErrorLogged_ = true;
            Log::Warning(
                fmt::format("NavMeshAgent on \"{}\": no path from {} to {}: the agent "
                            "or the destination is off the navigation mesh",
                            GetEntity().GetPath(), FormatPoint(GetFeet()), FormatPoint(target)),
                this);
        }
        return false;
    }
    // Lets the next failure after a success be logged again.
    pathErrorLogged_ = false;
    hasDestination_ = true;
    requested_ = target;
    return true;
}

Vector3 NavMeshAgent::GetDestination() const {
    if (hasDestination_) return follower_.GetDestination();
    // Before the first sync position_ is still its zero default, so the transform is read instead.
    return synced_ ? position_ : GetTransform().GetPosition();
}

void NavMeshAgent::Stop() {
    follower_.Stop();
}

void NavMeshAgent::Resume() {
    follower_.Resume();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (stopped) {
        Stop();
    } else {
        Resume();
    }
}

void NavMeshAgent::ResetPath() {
    follower_.ResetPath();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    const NavMesh* mesh = GetMeshOrReport();
    if (!mesh) return false;
    const Vector3 extents = mesh->GetSearchExtents();
    // With a base offset of 1, a warp to y = 5 searches around y = 4; mesh found at 3.8 puts the
    // origin at 4.8.
    const Vector3 feet = position - Vector3(0.0f, baseOffset_, 0.0f);
    std::optional<Vector3> onMesh =
        mesh->SamplePosition(feet, std::max({extents.x, extents.y, extents.z}));
    if (!onMesh) {
        Log::Warning(fmt::format("NavMeshAgent on \"{}\": cannot warp to {}: no navigation mesh "
                                 "near it",
                                 GetEntity().GetPath(), FormatPoint(position)),
                     this);
        return false;
    }
    // Refreshes the last seen transform before position_ is overwritten; with a stale reading, a
    // pending warp could later be taken for a move by someone else. Any path planned again here is
    // dropped by the next line.
    SyncPose();
    follower_.ResetPath();
    position_ = *onMesh + Vector3(0.0f, baseOffset_, 0.0f);
    WritePose(false);
    return true;
}

void NavMeshAgent::Update() {
    SyncPose();
    const float dt = Time::GetDeltaTime();
    // Taken before Advance, which can arrive and drop the path; the final step must still be
    // written.
    const bool moving = follower_.HasPath() && !follower_.IsStopped() && dt > 0.0f;
    Vector3 feet = GetFeet();
    Quaternion rotation = rotation_;
    // Also run when standing: it clears the velocity of the last move.
    follower_.Advance(dt, feet, rotation);
    // A standing agent writes nothing, so it does not fight others who move the entity.
    if (!moving) return;

    // Straight legs interpolate between corners; the mesh knows the floor's height between.
    NavigationSubsystem* navigation = NavigationSubsystem::Get();
    if (const NavMesh* mesh = navigation ? navigation->GetNavMesh() : nullptr) {
        // A polygon reference only means something on the mesh it came from, so a new mesh starts
        // again from 0, no polygon.
        if (mesh != polygonMesh_) {
            polygonMesh_ = mesh;
            polygon_ = 0;
        }
        if (std::optional<Vector3> ground =
                mesh->SamplePositionNear(feet, mesh->GetSettings().agentHeight, polygon_)) {
            // Only the height is taken, so x and z stay on the planned leg; without a sample the
            // interpolated height stands.
            feet.y = ground->y;
        }
    }
    position_ = feet + Vector3(0.0f, baseOffset_, 0.0f);
    // When turning is off, the follower's rotation is discarded and WritePose leaves the entity's
    // rotation alone.
    if (updateRotation_) rotation_ = rotation;
    WritePose(updateRotation_);
}

}  // namespace nw
