/*
 * Runs a guard's reactions: sight and distraction events change its flags, and the per-frame
 * update acts on them. Start finds the player, copies the patrol steps and begins the patrol. From
 * then on one behaviour routine at a time moves the guard, and a distraction, a chase, a catch or
 * death stops it before taking over. The flags isDead, playerCaught and chasingPlayer decide which
 * reactions are still allowed, so they are set before code that could trigger another one. Sight
 * from the cone and the surrounding sensor feeds one timer, which leads to the catch, the failed
 * level and the delayed shot.
 */
#include "game/guards/Enemy.h"

#include "game/guards/Distraction.h"
#include "game/guards/DistractionObserver.h"
#include "game/guards/ZFieldOfView.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/core/ProgressManager.h"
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

// Seconds between the catch and the shot.
constexpr float ShotDelay = 0.35f;

// The scene's first active Player. Every guard asks as it starts, and a search of the whole
// scene per guard made a level's start quadratic in its guards; the last answer holds while
// no entity was added, moved, removed, activated or deactivated since.
Player* FindPlayer(const Scene& scene) {
    struct Answer {
        const Scene* scene = nullptr;
        std::uint64_t structure = 0;
        std::uint64_t activation = 0;
        Ref<Player> player;
    };
    static Answer last;
    // A null player is not served from here, so a scene searched in vain is searched again for the
    // next guard. The scene is compared as well because the two versions are asked of Entity as a
    // whole, not of one scene.
    if (last.player && last.scene == &scene && last.structure == Entity::GetStructureVersion() &&
        last.activation == Entity::GetActivationVersion()) {
        return last.player.Get();
    }
    Player* player = scene.FindComponent<Player>();
    last = {&scene, Entity::GetStructureVersion(), Entity::GetActivationVersion(), player};
    return player;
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
    // Reached only by a value outside the enum; each named state returns above.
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
    // A part missing now is left unconnected until the next OnEnable. The call-backs capture this,
    // so the connections must not outlive the guard's enabled time.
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

// Logs and lets the guard go on: the methods that use these parts test them first and do without.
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
    player = FindPlayer(GetEntity().GetScene());
    if (!player) Log::Error("Enemy on \"" + GetEntity().GetPath() + "\": the scene has no Player");
    // Taken before the patrol can turn the guard; the return from a distraction ends by facing
    // this way.
    startForwardDirection = GetTransform().GetForward();
    // Must precede the patrol: C_WalkInPath shows Run instead of Walk when the agent's speed is
    // above walkSpeed.
    SetAgentSpeed(walkSpeed);

    // Leaving wayPoints empty marks a guard without a patrol, which OnDistractEnd and the routines
    // test for.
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
    // With four steps, 2 starts at step 2, while 4 or more and negative values leave
    // curWaypointIndex at 0.
    if (startingWaypointIndex < 0) {
        Log::Error("Enemy on \"" + GetEntity().GetPath() + "\": startingWaypointIndex is " +
                   std::to_string(startingWaypointIndex) + ", expected >= 0; starting at 0");
    } else if (startingWaypointIndex < static_cast<int>(wayPoints.size())) {
        curWaypointIndex = startingWaypointIndex;
    }
    // The steps are kept even without a patrol, since the guard still walks back to them after a
    // distraction.
    if (!traverseWaypoints) return;

    // Puts the guard on its starting step at its own height: from (0, 1, 0) with a step at (5, 3,
    // 2) it goes to (5, 1, 2). A first walk to that step then ends at once.
    const Vector3 p = GetStepPoint(wayPoints[curWaypointIndex]);
    Transform& t = GetTransform();
    t.SetPosition(Vector3(p.x, t.GetPosition().y, p.z));
    StartBehaviour(C_TraversingWaypoints(), "C_TraversingWaypoints");
}

void Enemy::Update() {
    Player* target = player.Get();
    // Outside the level check below, because the catch itself fails the level and the guard must
    // keep facing the player until the shot. Using the guard's own height keeps it from tilting.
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
            // With detectionTime 0.2 and frames of 0.06 s the sum runs 0.06, 0.12, 0.18, 0.24, so
            // the catch comes on the fourth frame.
            if (curCatchTime >= detectionTime) CatchThePlayer();
        }
    } else if (chasingPlayer) {
        // Ends a chase once the guard is dead or the level is out of play. Clearing chasingPlayer
        // makes this run a single time per chase.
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
    // A patrol or move left running would set its own destinations and animation against the
    // chase.
    StopEnemyRoutines();
    SetAgentSpeed(runSpeed);
    SetAnimationState(AnimationStates::Run);
    // Set before the release below: should that raise OnDistractEnd, the handler returns at once
    // instead of starting the walk back.
    chasingPlayer = true;
    // A chase replaces a distraction: the guard no longer belongs to it.
    if (Distraction* d = curDistraction.Get()) d->ReleaseDistractable(distractionObserver.Get());
    curDistraction.Reset();
    if (Entity* sign = distractionSign.Get()) sign->SetActive(false);
}

void Enemy::Die(const std::string& killerID) {
    // Comes first so that isDead is already set when the Character dies, which also cancels a shot
    // still pending.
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
    // Keeps a trigger from being set twice: two walking steps without a pause between them ask for
    // Walk twice, and the second call does nothing. The state starts as Idle, so a first request
    // for Idle sets no trigger either.
    if (state == animationState) return;
    animationState = state;
    if (Animator* a = animator.Get()) a->SetTrigger(ToString(state));
}

// ---- Sight ----

void Enemy::UpdatePlayerInSight() {
    // Either sensor is enough: when the cone loses the player while sensorCount_ is 1, the timer
    // runs on.
    playerInSight = coneSeesPlayer_ || sensorCount_ > 0;
    if (!playerInSight) curCatchTime = 0;
}

void Enemy::ClearPlayerInSight() {
    // After this, sight begins again only with a new enter event from either sensor.
    coneSeesPlayer_ = false;
    sensorCount_ = 0;
    playerInSight = false;
}

void Enemy::OnSightEnter(Entity* entity) {
    Player* target = player.Get();
    // The cone can report other entities, such as distractions. Before Start has found the player,
    // events are ignored.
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
    // ClearPlayerInSight zeroes the count while colliders may still be inside, so their later
    // exits must not take it below zero.
    if (sensorCount_ > 0) --sensorCount_;
    UpdatePlayerInSight();
}

void Enemy::CatchThePlayer() {
    StopEnemyRoutines();
    chasingPlayer = false;
    // Blocks a second catch, a chase and new distractions, and makes Update face the player.
    playerCaught = true;
    StopAgent();
    ClearPlayerInSight();
    SetAnimationState(AnimationStates::Shoot);
    // The method is given by name, so renaming ShootPlayer means changing this string too.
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
    // Being taken again by the same distraction must not release the guard from it.
    if (previous && previous != distraction) {
        previous->ReleaseDistractable(distractionObserver.Get());
    }
    // Set before the behaviour starts, since FaceDistraction reads it when the move ends, which
    // can be at once.
    curDistraction = distraction;
    StartBehaviour(C_FollowingDistraction(distraction, run), "C_MovingToPoint");
}

void Enemy::OnDistractEnd() {
    // A chasing guard dropped its distraction when the chase began.
    if (playerCaught || chasingPlayer) return;
    // Without this a guard that ran to the distraction would keep its running speed on the way
    // back and on patrol.
    SetAgentSpeed(walkSpeed);
    if (Entity* sign = distractionSign.Get()) sign->SetActive(false);
    // A move that goes on after this still arrives, but FaceDistraction then finds no distraction
    // and leaves the body as it is.
    curDistraction.Reset();
    // Without patrol steps there is nowhere to return to: a move to the distraction goes on.
    if (wayPoints.empty()) return;
    // curWaypointIndex is untouched: a patrol broken off at step 2 walks back to step 0 if
    // reachable, turns, then goes on with step 2.
    StartBehaviour(C_ReturningToNormalWaypoint(), "C_ReturningToNormalWaypoint");
}

// ---- Death ----

void Enemy::DisableEnemyBehaviour() {
    isDead = true;
    StopEnemyRoutines();
    if (ZFieldOfView* cone = fieldOfView.Get()) cone->GetEntity().SetActive(false);
    StopAgent();
    // Follows the cone's deactivation, so sight reported up to then is forgotten.
    ClearPlayerInSight();
    if (Animator* a = animator.Get()) a->GetEntity().SetActive(false);
}

// ---- Helpers ----

bool Enemy::IsLevelActive() const {
    return ProgressManager::IsLevelInPlay();
}

void Enemy::SetAgentSpeed(float speed) {
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetSpeed(speed);
}

// The agent's answer is ignored, unlike in TrySetDestination: a chase asks again on the next
// frame.
void Enemy::SetAgentDestination(const Vector3& target) {
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetDestination(target);
}

void Enemy::StopAgent() {
    if (NavMeshAgent* agent = navAgent.Get()) agent->Stop();
}

}  // namespace nw
