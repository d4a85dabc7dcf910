#pragma once
// The guard: a Character that walks with a navigation agent and shows its motion through an
// animation controller (triggers "Idle", "Walk", "Run", "Shoot"). It patrols the steps of a
// WaypointsHolder, turning its vision cone at look-around steps; it walks or runs to
// distractions and back to its patrol; the level alarm can send it chasing the player. When the
// player stays in sight (of the cone or the surrounding sensor, whichever holds him) for
// detectionTime seconds of real time the guard catches him once: the level fails at once and
// 0.35 s later the guard shoots him. A chasing guard ignores distractions. Points the navigation
// mesh cannot take it to (patrol steps, distraction points) are logged once and skipped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/guards/WaypointsHolder.h"
#include "game/level/Character.h"
#include "platform/base/Math.h"
#include "platform/base/ScopeGuard.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Animator;
class AudioClip;
class Collider;
class CustomTrigger;
class Distraction;
class DistractionObserver;
class Entity;
class NavMeshAgent;
class ParticleSystem;
class Player;
class ZFieldOfView;

class Enemy : public Character {
public:
    // The animation states; each name is also the controller trigger that is set.
    enum class AnimationStates : std::int32_t { Idle = 0, Walk = 1, Run = 2, Shoot = 3 };

    // Moves the guard on the navigation mesh (required).
    Ref<NavMeshAgent> navAgent;
    // Body animation; its entity holds the animated model (required).
    Ref<Animator> animator;
    // Patrol steps (optional: without them the guard stands).
    Ref<WaypointsHolder> waypointHolder;
    // Shot sound.
    Ref<AudioClip> shootSFX;
    // Muzzle flash.
    Ref<ParticleSystem> shootVFX;
    // The guard's distractable; its events drive the distraction reaction (required).
    Ref<DistractionObserver> distractionObserver;
    // Marker shown while the guard is distracted (required).
    Ref<Entity> distractionSign;
    // The vision cone; its entity sits under the guard's body and is turned at look-around
    // steps (required).
    Ref<ZFieldOfView> fieldOfView;
    // Trigger volume around the guard; its layer mask chooses what counts as the player
    // (required).
    Ref<CustomTrigger> surroundingFOV;
    // Force and radius of the blast that throws the shot player's ragdoll.
    float explosionForce = 50;
    float explosionRadius = 2;
    // Agent speeds when walking and running, units per second.
    float walkSpeed = 0;
    float runSpeed = 0;
    // The patrol step to start at (one beyond the steps starts at 0).
    int startingWaypointIndex = 0;
    // Sight distances in normal light and in the dark, whole world units.
    int normalFOV = 0;
    int shortFOV = 0;
    // Continuous sight, in seconds of real time, needed to catch the player.
    float detectionTime = 0.2f;
    // Whether the guard patrols.
    bool traverseWaypoints = false;

    // Sends the guard after the player (ignored when dead, after a catch, while chasing or when
    // the level is not active): its routines stop, it runs, and each frame its destination is
    // the player's position. A distraction it follows is dropped.
    void ChasePlayer();
    // Stops the guard's behaviour, then dies as a Character (the ragdoll replaces it).
    void Die(const std::string& killerID) override;
    // The same, with the Character's blast from killer; the arguments are passed on unchanged.
    void Die(const Transform& killer, const std::string& killerID, float explosionForce,
             float explosionRadius, float upwardModifier) override;
    // Sets the cone's distance to shortFOV (true) or normalFOV (false).
    void SetVisionDistance(bool shortDistance);
    // The shot, 0.35 s after the catch: sound, muzzle flash and the player's death by blast.
    void ShootPlayer();
    // Sets the controller trigger named after state, unless state is the current one.
    void SetAnimationState(AnimationStates state);

    // Cone sight listener: the player's entity came into sight.
    void OnSightEnter(Entity* entity);
    // Cone sight listener: the player's entity went out of sight; resets the timer.
    void OnSightExit(Entity* entity);
    // Surrounding sensor listener: an accepted collider entered.
    void OnSensorEnter(Collider* collider);
    // Surrounding sensor listener: an accepted collider left.
    void OnSensorExit(Collider* collider);
    // The guard's distractable was taken by distraction: go to it (running when run).
    void OnDistract(Distraction* distraction, bool run);
    // The distraction ended: walk back to the first patrol step and resume patrolling.
    void OnDistractEnd();

    // The patrol: a loop over the steps, walking each (as a child routine) or turning the
    // cone at it, then pausing. Walking steps found unreachable are skipped; when no step is
    // left to patrol the guard stands guard where it is.
    Routine C_TraversingWaypoints();
    // Walks to the current step's point; a point that cannot be reached marks the step
    // unreachable (logged once) and ends the walk at once.
    Routine C_WalkInPath();
    // Turns the cone to local yaw yRot over the current step's RotationDelay.
    Routine C_RotatingFOV(float yRot);
    // Moves to point (walking or running), then calls onReachDestination if given. A point the
    // navigation mesh cannot take the guard to ends the move at once, standing, with
    // onUnreachable called instead.
    Routine C_MovingToPoint(Vector3 point, bool run, std::function<void()> onReachDestination,
                            std::function<void()> onUnreachable = {});
    // Walks back to the first patrol step (the first reachable one when it cannot be reached),
    // turns to the starting facing and goes on patrolling (the patrol as its child).
    Routine C_ReturningToNormalWaypoint();

    // Run-time state, read by owners and tests: the player found at Start, the distraction
    // followed, the current patrol step, the sight timer and flags, the last animation state
    // and the guard's copy of the patrol steps.
    Player* GetPlayer() const;
    Distraction* GetCurDistraction() const;
    int GetCurWaypointIndex() const { return curWaypointIndex; }
    float GetCurCatchTime() const { return curCatchTime; }
    bool IsPlayerInSight() const { return playerInSight; }
    bool IsPlayerCaught() const { return playerCaught; }
    bool IsChasingPlayer() const { return chasingPlayer; }
    AnimationStates GetAnimationState() const { return animationState; }
    const std::vector<WaypointsHolder::WayPoint>& GetWayPoints() const { return wayPoints; }
    // True once the patrol step at index was found unreachable on the navigation mesh.
    bool IsStepUnreachable(int index) const;
    // True once the guard found nothing of its patrol it can reach and stands guard.
    bool IsStandingGuard() const { return standingGuard_; }

    // Subscribes the six listeners.
    void OnEnable() override;
    // Removes them.
    void OnDisable() override;
    // Finds the player, takes the patrol steps and starts patrolling.
    void Start() override;
    // Faces a caught player, follows a chased one and runs the sight timer.
    void Update() override;

private:
    void CatchThePlayer();
    // Stops the guard's behaviour: the patrol, the move to a distraction or the return, with
    // the walks and moves it awaits and its cone turn (not the short body turns, which run
    // out within 0.5 s).
    void StopEnemyRoutines();
    // Replaces the guard's behaviour (the one routine StopEnemyRoutines stops) with behaviour.
    void StartBehaviour(Routine behaviour, std::string name);
    // Held by each behaviour routine: when the behaviour is stopped, its cone turn stops too.
    // Behaviours that end by themselves first wait for their cone turn.
    ScopeGuard<std::function<void()>> EndConeTurnWhenStopped();
    // The behaviour of a distracted guard: the move to its point (running when run), then
    // the cone's turn settling.
    Routine C_FollowingDistraction(Ref<Distraction> followed, bool run);
    void DisableEnemyBehaviour();
    // Arrival at a distraction: turns the body toward its look point over 0.5 s.
    void FaceDistraction();
    // Turns the guard's body from its rotation now to end over 0.5 s.
    void TurnBody(const Quaternion& end);
    // Starts the cone turn to yRot, replacing a running one.
    void StartRotatingFOV(float yRot);
    bool IsLevelActive() const;
    Vector3 GetStepPoint(const WaypointsHolder::WayPoint& step) const;
    void SetAgentSpeed(float speed);
    void SetAgentDestination(const Vector3& target);
    // Gives the agent a path to target and tells whether it ends within arrival distance of
    // it. When it does not (no path, a partial path, a point off the mesh) the agent's path is
    // dropped, so the guard stands rather than walking somewhere else.
    bool TrySetDestination(const Vector3& target);
    // Target of a move to point: its x and z at the guard's own height.
    Vector3 GroundTarget(const Vector3& point) const;
    bool IsNear(const Vector3& target) const;
    // Marks a patrol step unreachable, logging it the first time.
    void MarkStepUnreachable(int index);
    // Moves curWaypointIndex on past walking steps known to be unreachable; false when every
    // step is one.
    bool SkipUnreachableSteps();
    // Nothing of the patrol can be reached: the guard stands where it is (logged once).
    void StandGuard();
    // The arrival action's replacement when distraction's point cannot be reached: logged
    // once per distraction, the guard faces it from where it stands.
    void WatchDistractionFromHere(Distraction* distraction, const Vector3& point);
    void StopAgent();
    // Recomputes playerInSight from the two sensors; leaving both resets the timer.
    void UpdatePlayerInSight();
    // Forgets what both sensors reported (playerInSight false).
    void ClearPlayerInSight();
    // Logs an error for each required reference that is missing.
    void ReportMissingParts() const;

    Ref<Player> player;
    Ref<Distraction> curDistraction;
    int curWaypointIndex = 0;
    float curCatchTime = 0;
    bool playerInSight = false;
    // What the two sensors report: the cone sees the player; player colliders in the sensor.
    bool coneSeesPlayer_ = false;
    int sensorCount_ = 0;
    bool playerCaught = false;
    bool isDead = false;
    bool chasingPlayer = false;
    Vector3 startForwardDirection{0, 0, 1};
    // The running behaviour, and the cone turn running alongside it.
    RoutineHandle behaviour_;
    RoutineHandle coneTurn_;
    std::vector<WaypointsHolder::WayPoint> wayPoints;
    AnimationStates animationState = AnimationStates::Idle;
    // Patrol steps found unreachable (indexed like wayPoints, empty until one is), the
    // distractions whose unreachable point was logged, and whether the guard stands guard.
    std::vector<bool> unreachableSteps_;
    std::vector<Ref<Distraction>> unreachableDistractions_;
    bool standingGuard_ = false;

    // The listeners added by OnEnable; replacing the set removes them.
    struct Subscriptions {
        EventConnection sightEnter, sightExit, sensorEnter, sensorExit, distract, distractEnd;
    };
    Subscriptions subscriptions_;
};

// The trigger name of an animation state ("Idle", "Walk", "Run", "Shoot").
const char* ToString(Enemy::AnimationStates state);

}  // namespace nw
