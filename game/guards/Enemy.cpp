#include "game/guards/Enemy.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/guards/Distraction.h"
#include "game/guards/DistractionObserver.h"
#include "game/guards/ZFieldOfView.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/core/ProgressManager.h"
#include "kit/motion/CompactCouroutines.h"
#include "kit/motion/Yielders.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace nw {

namespace {

// How close counts as arrived at a patrol point or a distraction.
constexpr float ArrivalDistance = 0.1f;
// Seconds between the catch and the shot.
constexpr float ShotDelay = 0.35f;
// Seconds of the short body turns.
constexpr float BodyTurnTime = 0.5f;

std::string FormatPoint(const Vector3& p) {
    return fmt::format("({:g}, {:g}, {:g})", p.x, p.y, p.z);
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace

const char* ToString(Enemy::AnimationStates state) {
    switch (state) {
        case Enemy::AnimationStates::Idle:
            return "Idle";
        case Enemy::AnimationStates::Walk:
            return "Walk";
        case Enemy::AnimationStates::Run:
            return "Run";
        case Enemy::AnimationStates::Shoot:
            return "Shoot";
    }
    return "Idle";
}

Player* Enemy::GetPlayer() const {
    return player.Get();
}

Distraction* Enemy::GetCurDistraction() const {
    return curDistraction.Get();
}

// ---- Life cycle ----

void Enemy::OnEnable() {
    Subscriptions& s = subscriptions_;
    if (ZFieldOfView* cone = fieldOfView.Get()) {
        s.sightEnter = cone->OnSightEnter.Connect(this, [this](Entity* e) { OnSightEnter(e); });
        s.sightExit = cone->OnSightExit.Connect(this, [this](Entity* e) { OnSightExit(e); });
    }
    if (CustomTrigger* sensor = surroundingFOV.Get()) {
        s.sensorEnter = sensor->OnEnter.Connect(this, [this](Collider* c) { OnSensorEnter(c); });
        s.sensorExit = sensor->OnExit.Connect(this, [this](Collider* c) { OnSensorExit(c); });
    }
    if (DistractionObserver* observer = distractionObserver.Get()) {
        s.distract = observer->OnDistract.Connect(
            this, [this](Distraction* d, bool run) { OnDistract(d, run); });
        s.distractEnd = observer->OnDistractEnd.Connect(this, [this] { OnDistractEnd(); });
    }
}

void Enemy::OnDisable() {
    subscriptions_ = Subscriptions{};
}

void Enemy::ReportMissingParts() const {
    const std::string where = "Enemy on \"" + GetEntity().GetPath() + "\": ";
    const std::pair<bool, const char*> parts[] = {
        {static_cast<bool>(navAgent), "navAgent"},
        {static_cast<bool>(animator), "animator"},
        {static_cast<bool>(distractionObserver), "distractionObserver"},
        {static_cast<bool>(distractionSign), "distractionSign"},
        {static_cast<bool>(fieldOfView), "fieldOfView"},
        {static_cast<bool>(surroundingFOV), "surroundingFOV"},
    };
    for (const auto& [present, name] : parts) {
        if (!present) Log::Error(where + name + " is not set; every guard needs one");
    }
}

void Enemy::Start() {
    ReportMissingParts();
    player = GetEntity().GetScene().FindComponent<Player>();
    if (!player) Log::Error("Enemy on \"" + GetEntity().GetPath() + "\": the scene has no Player");
    startForwardDirection = GetTransform().GetForward();
    SetAgentSpeed(walkSpeed);

    if (!waypointHolder || waypointHolder->GetWayPoints().empty()) return;
    wayPoints = waypointHolder->GetWayPoints();
    for (std::size_t i = 0; i < wayPoints.size(); ++i) {
        if (!wayPoints[i].WaypointTransform) {
            Log::Error("Enemy on \"" + GetEntity().GetPath() + "\": patrol step " +
                       std::to_string(i) +
                       " has no WaypointTransform; the guard's own position "
                       "stands in for it");
        }
    }
    if (startingWaypointIndex < 0) {
        Log::Error("Enemy on \"" + GetEntity().GetPath() + "\": startingWaypointIndex is " +
                   std::to_string(startingWaypointIndex) + ", expected >= 0; starting at 0");
    } else if (startingWaypointIndex < static_cast<int>(wayPoints.size())) {
        curWaypointIndex = startingWaypointIndex;
    }
    if (!traverseWaypoints) return;

    const Vector3 p = GetStepPoint(wayPoints[curWaypointIndex]);
    Transform& t = GetTransform();
    t.SetPosition(Vector3(p.x, t.GetPosition().y, p.z));
    traversingEnumerator = StartRoutine(C_TraversingWaypoints(), "C_TraversingWaypoints");
}

void Enemy::Update() {
    Player* target = player.Get();
    if (playerCaught && target) {
        const Vector3 p = target->GetTransform().GetPosition();
        GetTransform().LookAt(Vector3(p.x, GetTransform().GetPosition().y, p.z));
    }
    if (!isDead && IsLevelActive()) {
        if (chasingPlayer && target) SetAgentDestination(target->GetTransform().GetPosition());
        if (playerInSight && !playerCaught) {
            // Real time: a slowed game clock must not slow the catch; a stopped one (the
            // game paused) stops it.
            if (Time::GetTimeScale() > 0) curCatchTime += Time::GetUnscaledDeltaTime();
            if (curCatchTime >= detectionTime) CatchThePlayer();
        }
    } else if (chasingPlayer) {
        StopEnemyRoutines();
        chasingPlayer = false;
        StopAgent();
        ClearPlayerInSight();
        SetAnimationState(AnimationStates::Idle);
    }
}

// ---- Public operations ----

void Enemy::ChasePlayer() {
    if (isDead || playerCaught || chasingPlayer || !IsLevelActive()) return;
    StopEnemyRoutines();
    SetAgentSpeed(runSpeed);
    SetAnimationState(AnimationStates::Run);
    chasingPlayer = true;
    // A chase replaces a distraction: the guard no longer belongs to it.
    if (Distraction* d = curDistraction.Get()) d->ReleaseDistractable(distractionObserver.Get());
    curDistraction.Reset();
    if (Entity* sign = distractionSign.Get()) sign->SetActive(false);
}

void Enemy::Die(const std::string& killerID) {
    DisableEnemyBehaviour();
    Character::Die(killerID);
}

void Enemy::Die(const Transform& killer, const std::string& killerID, float force, float radius,
                float upwardModifier) {
    DisableEnemyBehaviour();
    Character::Die(killer, killerID, force, radius, upwardModifier);
}

void Enemy::SetVisionDistance(bool shortDistance) {
    if (ZFieldOfView* cone = fieldOfView.Get()) {
        cone->distance = static_cast<float>(shortDistance ? shortFOV : normalFOV);
    }
}

void Enemy::ShootPlayer() {
    // A guard killed between the catch and the shot does not shoot.
    if (isDead) return;
    SFXPlayer::Play(shootSFX.Get(), 0.3f, 1.0f, 0.0f, 0.0f, false);
    if (ParticleSystem* flash = shootVFX.Get()) flash->Play();
    if (Player* target = player.Get()) {
        target->Die(GetTransform(), GetEntity().GetName(), explosionForce, explosionRadius, 0.0f);
    }
}

void Enemy::SetAnimationState(AnimationStates state) {
    if (state == animationState) return;
    animationState = state;
    if (Animator* a = animator.Get()) a->SetTrigger(ToString(state));
}

// ---- Sight ----

void Enemy::UpdatePlayerInSight() {
    playerInSight = coneSeesPlayer_ || sensorCount_ > 0;
    if (!playerInSight) curCatchTime = 0;
}

void Enemy::ClearPlayerInSight() {
    coneSeesPlayer_ = false;
    sensorCount_ = 0;
    playerInSight = false;
}

void Enemy::OnSightEnter(Entity* entity) {
    Player* target = player.Get();
    if (!entity || !target || entity != &target->GetEntity()) return;
    coneSeesPlayer_ = true;
    UpdatePlayerInSight();
}

void Enemy::OnSightExit(Entity* entity) {
    Player* target = player.Get();
    if (!entity || !target || entity != &target->GetEntity()) return;
    coneSeesPlayer_ = false;
    UpdatePlayerInSight();
}

void Enemy::OnSensorEnter(Collider*) {
    // The sensor's layer mask decides what counts as the player.
    ++sensorCount_;
    UpdatePlayerInSight();
}

void Enemy::OnSensorExit(Collider*) {
    if (sensorCount_ > 0) --sensorCount_;
    UpdatePlayerInSight();
}

void Enemy::CatchThePlayer() {
    StopEnemyRoutines();
    chasingPlayer = false;
    playerCaught = true;
    StopAgent();
    ClearPlayerInSight();
    SetAnimationState(AnimationStates::Shoot);
    Invoke("ShootPlayer", ShotDelay);
    Trace::Emit(trace_events::PlayerCaught, {{"by", GetEntity().GetName()}});
    ProgressManager::FailCurrentLevel();
}

// ---- Distractions ----

void Enemy::OnDistract(Distraction* distraction, bool run) {
    if (!distraction || playerCaught || isDead || chasingPlayer) return;
    SetAgentSpeed(run ? runSpeed : walkSpeed);
    if (Entity* sign = distractionSign.Get()) sign->SetActive(true);
    // The earlier distraction may take this guard again later.
    Distraction* previous = curDistraction.Get();
    if (previous && previous != distraction) {
        previous->ReleaseDistractable(distractionObserver.Get());
    }
    curDistraction = distraction;
    StopEnemyRoutines();
    const Vector3 destination = distraction->GetDistractionDestinationPoint();
    const Ref<Distraction> followed = distraction;
    movingToPointEnumerator =
        StartRoutine(C_MovingToPoint(
                         destination, run, [this] { FaceDistraction(); },
                         [this, followed, destination] {
                             WatchDistractionFromHere(followed.Get(), destination);
                         }),
                     "C_MovingToPoint");
}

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

void Enemy::OnDistractEnd() {
    // A chasing guard dropped its distraction when the chase began.
    if (playerCaught || chasingPlayer) return;
    SetAgentSpeed(walkSpeed);
    if (Entity* sign = distractionSign.Get()) sign->SetActive(false);
    curDistraction.Reset();
    StopRoutine("C_ReturningToNormalWaypoint");
    StartRoutine(C_ReturningToNormalWaypoint(), "C_ReturningToNormalWaypoint");
}

// ---- Routines ----

void Enemy::StopEnemyRoutines() {
    StopRoutine(movingToPointEnumerator);
    StopRoutine(rotatingFOVEnumerator);
    StopRoutine(movingEnumerator);
    StopRoutine(traversingEnumerator);
    StopRoutine("C_ReturningToNormalWaypoint");
}

void Enemy::DisableEnemyBehaviour() {
    isDead = true;
    StopEnemyRoutines();
    if (ZFieldOfView* cone = fieldOfView.Get()) cone->GetEntity().SetActive(false);
    StopAgent();
    ClearPlayerInSight();
    if (Animator* a = animator.Get()) a->GetEntity().SetActive(false);
}

void Enemy::StartRotatingFOV(float yRot) {
    StopRoutine(rotatingFOVEnumerator);
    rotatingFOVEnumerator = StartRoutine(C_RotatingFOV(yRot), "C_RotatingFOV");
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
    if (curWaypointIndex >= static_cast<int>(wayPoints.size())) curWaypointIndex = 0;
    if (!SkipUnreachableSteps()) {
        StandGuard();
        co_return;
    }
    const WaypointsHolder::WayPoint step = wayPoints[curWaypointIndex];
    if (step.IsRotation) {
        SetAnimationState(AnimationStates::Idle);
        StartRotatingFOV(step.YRotation);
        const RoutineHandle turn = rotatingFOVEnumerator;
        co_await turn;
    } else {
        StartRotatingFOV(step.YRotation);
        StopRoutine(movingEnumerator);
        movingEnumerator = StartRoutine(C_WalkInPath(), "C_WalkInPath");
        const RoutineHandle walk = movingEnumerator;
        co_await walk;
        if (IsStepUnreachable(curWaypointIndex)) {
            // Skipped without its pause: on to the next step that can be reached.
            traversingEnumerator = StartRoutine(C_TraversingWaypoints(), "C_TraversingWaypoints");
            co_return;
        }
        if (step.DelayAtWayPoint > 0) SetAnimationState(AnimationStates::Idle);
    }
    co_await Yielders::GetWaitForSeconds(step.DelayAtWayPoint);
    curWaypointIndex =
        curWaypointIndex < static_cast<int>(wayPoints.size()) - 1 ? curWaypointIndex + 1 : 0;
    traversingEnumerator = StartRoutine(C_TraversingWaypoints(), "C_TraversingWaypoints");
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

Routine Enemy::C_ReturningToNormalWaypoint() {
    // Without patrol steps there is nowhere to return to: the guard stays where it is.
    if (wayPoints.empty()) co_return;
    StopRoutine(movingToPointEnumerator);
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
        co_return;
    }
    movingToPointEnumerator = StartRoutine(
        C_MovingToPoint(GetStepPoint(wayPoints[back]), false, nullptr), "C_MovingToPoint");
    const RoutineHandle move = movingToPointEnumerator;
    co_await move;
    TurnBody(LookRotation(startForwardDirection));
    co_await Yielders::GetWaitForSeconds(BodyTurnTime);
    if (traverseWaypoints) {
        traversingEnumerator = StartRoutine(C_TraversingWaypoints(), "C_TraversingWaypoints");
    }
}

// ---- Helpers ----

bool Enemy::IsLevelActive() const {
    return ProgressManager::IsLevelInPlay();
}

Vector3 Enemy::GetStepPoint(const WaypointsHolder::WayPoint& step) const {
    if (Entity* e = step.WaypointTransform.Get()) return e->GetTransform().GetPosition();
    return GetTransform().GetPosition();
}

void Enemy::SetAgentSpeed(float speed) {
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetSpeed(speed);
}

void Enemy::SetAgentDestination(const Vector3& target) {
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetDestination(target);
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

void Enemy::StopAgent() {
    if (NavMeshAgent* agent = navAgent.Get()) agent->Stop();
}

}  // namespace nw
