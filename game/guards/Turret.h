#pragma once
// An automatic gun switched by level data. Activate wakes it (animation trigger "Activate"),
// switches its seeker on and warms it up; once ready it checks for targets at most once per
// shotCooldown seconds plus eleven frames and takes the oldest character that entered its
// target volume: the head turns onto it within 0.5 s and the shot kills it with a blast,
// guard or player alike, as the volume's layer mask allows. The turret never fails the level,
// and once the level has its outcome it neither looks for targets nor shoots.
// Deactivate switches the seeker off, stops it shooting and returns it to Deactive, so a later
// Activate warms it up again.

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Animator;
class AudioClip;
class Character;
class Collider;
class CustomTrigger;
class Entity;
class ParticleSystem;
class ZFieldOfView;

class Turret : public Component {
public:
    // Where the turret is in its life: asleep, awake, awake a second time.
    enum class State : std::int32_t { Deactive = 0, Friendly = 1, Hostile = 2 };
    // How targets are sought: by the target volume, or only a vision cone shown (no shots).
    enum class SeekingType : std::int32_t { Trigger = 0, RotatingFoV = 1 };

    // Turret animation (triggers "Activate", "Deactivate", "Recoil").
    Ref<Animator> myAnimator;
    // The target volume; its layer mask chooses which characters can be targeted.
    Ref<CustomTrigger> targetsSeekerTrigger;
    // The cone shown in RotatingFoV mode.
    Ref<ZFieldOfView> targetsSeekerFoV;
    // The part that aims.
    Ref<Entity> head;
    // Current state.
    State curState = State::Deactive;
    // Seconds between activation and readiness.
    float initialWarmingDuration = 2;
    // Minimum seconds of game time between two target checks.
    float shotCooldown = 1;
    // How far (in the head's parent's units) a shot knocks the head back along its aim.
    float recoilPower = 1;
    // Force and radius of the blast on the shot character.
    float bulletExplosionPower = 30;
    float bulletExplosionRadius = 2;
    // Muzzle flash, played on each shot.
    Ref<ParticleSystem> muzzlePS;
    // Smoke effect (kept for level data; nothing here plays it).
    Ref<ParticleSystem> smokePS;
    // Shot sound.
    Ref<AudioClip> gunShot;
    // How targets are sought.
    SeekingType seekingType = SeekingType::Trigger;

    // Deactive: trigger "Activate", seeker on, warm-up, Friendly. Friendly: seeker on, Hostile
    // (readiness carries over). Hostile: nothing.
    void Activate();
    // Unless Deactive: seeker off, trigger "Deactivate", not ready, a warm-up or aim in
    // progress cancelled and the state back to Deactive. Collected targets stay in the list.
    void Deactivate();
    // Target volume listener: appends the Character on the collider's entity (if any).
    void OnTargetEntered(Collider* collider);

    // Waits initialWarmingDuration, then the turret is ready to shoot.
    Routine C_WarmingUp();
    // Takes the oldest target, turns the head onto it over 0.5 s and shoots it.
    Routine C_AimToShootTarget();
    // Waits 1 s, then moves the head back to its normal local position over 0.5 s.
    Routine C_Recoil();

    // Warmed up and allowed to shoot.
    bool IsReadyToShoot() const { return readyToShoot; }
    // The character the head is turning onto for the next shot, or nullptr between aims.
    Character* GetAimTarget() const { return aimTarget_.Get(); }
    // Characters waiting to be shot, oldest first (duplicates allowed).
    const std::vector<Ref<Character>>& GetTargetsInTrigger() const { return targetsInTrigger; }
    // Frames counted toward the next target check.
    int GetFramesPassedSinceTargetCheck() const { return framesPassedSinceTargetCheck; }
    // Game time of the last target check.
    float GetLastShotTime() const { return lastShotTime; }
    // The head's local position taken before the first frame.
    const Vector3& GetHeadNormalLocalPos() const { return headNormalLocalPos; }

    // Takes the head's local position and listens to the target volume (for good).
    void Start() override;
    // The target check.
    void Update() override;

private:
    // Shows the seeker of seekingType (on) or hides both (off).
    void SetSeekerActive(bool on);
    // Kills target with the blast, then recoil, flash and sound.
    void Shoot(Character* target);
    void SetAnimatorTrigger(const char* name);

    bool readyToShoot = false;
    Vector3 headNormalLocalPos{0};
    std::vector<Ref<Character>> targetsInTrigger;
    RoutineHandle recoilEnum;
    RoutineHandle warmingEnum_;
    Ref<Character> aimTarget_;
    int framesPassedSinceTargetCheck = 0;
    float lastShotTime = 0;
    EventConnection targetConnection_;
};

}  // namespace nw
