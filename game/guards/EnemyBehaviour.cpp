// The guard's behaviour routines (the patrol, the move to a distraction, the return to the
// patrol, with their walks and cone turns) and the navigation they rely on.

#include <algorithm>

#include <fmt/format.h>

#include "game/guards/Distraction.h"
#include "game/guards/Enemy.h"
#include "game/guards/ZFieldOfView.h"
#include "kit/motion/CompactCouroutines.h"
#include "kit/motion/Yielders.h"
#include "platform/base/Log.h"
#include "platform/base/ScopeGuard.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"

namespace nw {

namespace {

// How close counts as arrived at a patrol point or a distraction.
constexpr float ArrivalDistance = 0.1f;
// Seconds of the short body turns.
constexpr float BodyTurnTime = 0.5f;

std::string FormatPoint(const Vector3& p) {
    return fmt::format("({:g}, {:g}, {:g})", p.x, p.y, p.z);
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace

void Enemy::WatchDistractionFromHere(Distraction* distraction, const Vector3& point) {
    if (distraction && std::find(unreachableDistractions_.begin(), unreachableDistractions_.end(),
                                 distraction) == unreachableDistractions_.end()) {
        unreachableDistractions_.emplace_back(distraction);
        Log::Warning("Enemy on \"" + GetEntity().GetPath() + "\": the point " + FormatPoint(point) +
                     " of distraction \"" + distraction->GetEntity().GetPath() +
                     "\" cannot be reached on the navigation mesh; the guard watches it from "
                     "where it stands");
    }
    FaceDistraction();
}

void Enemy::FaceDistraction() {
    Distraction* d = curDistraction.Get();
    if (!d) return;
    const Vector3 look = d->GetDistractionLookPoint();
    const Vector3 p = GetTransform().GetPosition();
    const Vector3 direction(look.x - p.x, 0.0f, look.z - p.z);
    // Standing on the look point leaves no direction to face.
    if (glm::length(direction) < 1e-5f) return;
    TurnBody(LookRotation(direction));
}

void Enemy::StopEnemyRoutines() {
    StopRoutine(behaviour_);
}

void Enemy::StartBehaviour(Routine behaviour, std::string name) {
    StopEnemyRoutines();
    behaviour_ = StartRoutine(std::move(behaviour), std::move(name));
}

ScopeGuard<std::function<void()>> Enemy::EndConeTurnWhenStopped() {
    const Ref<Enemy> self(this);
    return ScopeGuard<std::function<void()>>([self] {
        if (Enemy* guard = self.Get()) guard->StopRoutine(guard->coneTurn_);
    });
}

void Enemy::StartRotatingFOV(float yRot) {
    StopRoutine(coneTurn_);
    coneTurn_ = StartRoutine(C_RotatingFOV(yRot), "C_RotatingFOV");
}

void Enemy::TurnBody(const Quaternion& end) {
    const Quaternion start = GetTransform().GetRotation();
    CompactCouroutines::StartCompactRoutine(
        *this, 0.0f, BodyTurnTime,
        [this, start, end](float t) { GetTransform().SetRotation(Slerp(start, end, t)); }, nullptr,
        [this, end] { GetTransform().SetRotation(end); });
}

Routine Enemy::C_TraversingWaypoints() {
    if (wayPoints.empty()) co_return;
    const auto endTurn = EndConeTurnWhenStopped();
    for (;;) {
        if (curWaypointIndex >= static_cast<int>(wayPoints.size())) curWaypointIndex = 0;
        if (!SkipUnreachableSteps()) {
            StandGuard();
            break;
        }
        const WaypointsHolder::WayPoint step = wayPoints[curWaypointIndex];
        if (step.IsRotation) {
            SetAnimationState(AnimationStates::Idle);
            StartRotatingFOV(step.YRotation);
            const RoutineHandle turn = coneTurn_;
            co_await turn;
        } else {
            StartRotatingFOV(step.YRotation);
            Routine walk = C_WalkInPath();
            co_await walk;
            // Skipped without its pause: on to the next step that can be reached.
            if (IsStepUnreachable(curWaypointIndex)) continue;
            if (step.DelayAtWayPoint > 0) SetAnimationState(AnimationStates::Idle);
        }
        co_await Yielders::GetWaitForSeconds(step.DelayAtWayPoint);
        curWaypointIndex =
            curWaypointIndex < static_cast<int>(wayPoints.size()) - 1 ? curWaypointIndex + 1 : 0;
    }
    // Standing guard: the last step's cone turn still finishes.
    const RoutineHandle turn = coneTurn_;
    co_await turn;
}

Routine Enemy::C_WalkInPath() {
    if (wayPoints.empty()) co_return;
    const Vector3 p = GetStepPoint(wayPoints[curWaypointIndex]);
    const Vector3 target(p.x, GetTransform().GetPosition().y, p.z);
    if (glm::distance(GetTransform().GetPosition(), target) < ArrivalDistance) co_return;
    if (!TrySetDestination(target)) {
        MarkStepUnreachable(curWaypointIndex);
        co_return;
    }
    const float speed = navAgent ? navAgent->GetSpeed() : walkSpeed;
    SetAnimationState(speed > walkSpeed ? AnimationStates::Run : AnimationStates::Walk);
    while (glm::distance(GetTransform().GetPosition(), target) > ArrivalDistance) {
        co_await NextFrame{};
    }
}

Routine Enemy::C_RotatingFOV(float yRot) {
    // Turns take the current step's time: a guard without steps does not turn its cone.
    if (wayPoints.empty() || !fieldOfView) co_return;
    const float start = Time::GetTime();
    const float duration = wayPoints[curWaypointIndex].RotationDelay;
    Transform& cone = fieldOfView->GetTransform();
    const Quaternion from = cone.GetLocalRotation();
    const Vector3 euler = cone.GetLocalEulerAngles();
    const Quaternion to = EulerDegrees(Vector3(euler.x, yRot, euler.z));
    while (Time::GetTime() < start + duration) {
        if (!fieldOfView) co_return;
        cone.SetLocalRotation(Nlerp(from, to, Clamp01((Time::GetTime() - start) / duration)));
        co_await NextFrame{};
    }
    if (fieldOfView) cone.SetLocalRotation(to);
}

Routine Enemy::C_MovingToPoint(Vector3 point, bool run, std::function<void()> onReachDestination,
                               std::function<void()> onUnreachable) {
    // The cone looks straight ahead while the guard moves.
    StartRotatingFOV(0.0f);
    const Vector3 target = GroundTarget(point);
    if (!TrySetDestination(target) && !IsNear(target)) {
        SetAnimationState(AnimationStates::Idle);
        if (onUnreachable) onUnreachable();
        co_return;
    }
    SetAnimationState(run ? AnimationStates::Run : AnimationStates::Walk);
    while (glm::distance(GetTransform().GetPosition(), target) > ArrivalDistance) {
        co_await NextFrame{};
    }
    SetAnimationState(AnimationStates::Idle);
    if (onReachDestination) onReachDestination();
}

Routine Enemy::C_FollowingDistraction(Ref<Distraction> followed, bool run) {
    const auto endTurn = EndConeTurnWhenStopped();
    const Vector3 destination = followed->GetDistractionDestinationPoint();
    // Made before the co_await, not inside it: GCC 12 destroys the temporaries of a co_await
    // expression that suspends twice, and these call-backs hold a handle.
    Routine move = C_MovingToPoint(
        destination, run, [this] { FaceDistraction(); },
        [this, followed, destination] { WatchDistractionFromHere(followed.Get(), destination); });
    co_await move;
    // The cone's turn to the front ends with this behaviour, so it runs to its end here.
    const RoutineHandle turn = coneTurn_;
    co_await turn;
}

Routine Enemy::C_ReturningToNormalWaypoint() {
    // Without patrol steps there is nowhere to return to: the guard stays where it is.
    if (wayPoints.empty()) co_return;
    const auto endTurn = EndConeTurnWhenStopped();
    // The first step, or when it cannot be reached the first one after it that can.
    int back = -1;
    for (int i = 0; i < static_cast<int>(wayPoints.size()) && back < 0; ++i) {
        if (IsStepUnreachable(i)) continue;
        const Vector3 target = GroundTarget(GetStepPoint(wayPoints[i]));
        if (IsNear(target) || TrySetDestination(target)) {
            back = i;
        } else {
            MarkStepUnreachable(i);
        }
    }
    if (back < 0) {
        StandGuard();
    } else {
        Routine move = C_MovingToPoint(GetStepPoint(wayPoints[back]), false, nullptr);
        co_await move;
        TurnBody(LookRotation(startForwardDirection));
        co_await Yielders::GetWaitForSeconds(BodyTurnTime);
        if (traverseWaypoints) {
            Routine patrol = C_TraversingWaypoints();
            co_await patrol;
        }
    }
    // The cone's turn ends with this behaviour, so it runs to its end here.
    const RoutineHandle turn = coneTurn_;
    co_await turn;
}

Vector3 Enemy::GetStepPoint(const WaypointsHolder::WayPoint& step) const {
    if (Entity* e = step.WaypointTransform.Get()) return e->GetTransform().GetPosition();
    return GetTransform().GetPosition();
}

bool Enemy::TrySetDestination(const Vector3& target) {
    NavMeshAgent* agent = navAgent.Get();
    if (!agent) return false;
    if (agent->SetDestination(target) &&
        FlatDistance(agent->GetDestination(), target) <= ArrivalDistance) {
        return true;
    }
    agent->ResetPath();
    return false;
}

Vector3 Enemy::GroundTarget(const Vector3& point) const {
    return Vector3(point.x, GetTransform().GetPosition().y, point.z);
}

bool Enemy::IsNear(const Vector3& target) const {
    return glm::distance(GetTransform().GetPosition(), target) <= ArrivalDistance;
}

bool Enemy::IsStepUnreachable(int index) const {
    return index >= 0 && index < static_cast<int>(unreachableSteps_.size()) &&
           unreachableSteps_[index];
}

void Enemy::MarkStepUnreachable(int index) {
    if (index < 0 || index >= static_cast<int>(wayPoints.size())) return;
    unreachableSteps_.resize(wayPoints.size(), false);
    if (unreachableSteps_[index]) return;
    unreachableSteps_[index] = true;
    const Entity* point = wayPoints[index].WaypointTransform.Get();
    Log::Warning("Enemy on \"" + GetEntity().GetPath() + "\": patrol step " +
                 std::to_string(index) +
                 (point ? " (\"" + point->GetPath() + "\")" : std::string()) + " at " +
                 FormatPoint(GetStepPoint(wayPoints[index])) +
                 " cannot be reached on the navigation mesh; the guard skips it");
}

bool Enemy::SkipUnreachableSteps() {
    const int count = static_cast<int>(wayPoints.size());
    for (int tried = 0; tried < count; ++tried) {
        // Look-around steps turn the cone where the guard stands: they need no reaching.
        if (wayPoints[curWaypointIndex].IsRotation || !IsStepUnreachable(curWaypointIndex)) {
            return true;
        }
        curWaypointIndex = curWaypointIndex < count - 1 ? curWaypointIndex + 1 : 0;
    }
    return false;
}

void Enemy::StandGuard() {
    SetAnimationState(AnimationStates::Idle);
    if (NavMeshAgent* agent = navAgent.Get()) agent->ResetPath();
    if (standingGuard_) return;
    standingGuard_ = true;
    Log::Warning("Enemy on \"" + GetEntity().GetPath() + "\": none of its " +
                 std::to_string(wayPoints.size()) +
                 " patrol steps can be reached on the navigation mesh; it stands guard where it "
                 "is");
}

}  // namespace nw
