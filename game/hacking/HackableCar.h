#pragma once
// A car the player hacks into motion: its wheels spin and its smoke plays while it drives,
// with ease-in, from where it stands to its end point (followed if it moves) over
// durationToReachEnd. A guard entering its killer trigger dies. It drives once per hack and
// stays hacked at the end point.

#include <vector>

#include "game/hacking/Hackable.h"
#include "game/hacking/KillZone.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class AudioClip;
class Collider;
class CustomTrigger;
class Entity;
class ParticleSystem;
class Rigidbody;
class Rotator;

class HackableCar : public Hackable {
public:
    // Listens to the killer trigger (after the base hooks).
    void OnEnable() override;
    // Stops listening to the killer trigger (after the base hooks).
    void OnDisable() override;
    // Killer trigger listener: the collider's guard dies by this entity's name, and one of
    // carHitSFX plays. Colliders without a guard are ignored.
    void HitEnemy(Collider* other);
    // Frame routine "C_Drive": moves the car body to the end point over durationToReachEnd.
    Routine C_Drive();

protected:
    // Base action, then wheels, sound, smoke and the drive.
    void HackAction() override;

private:
    friend void RegisterHackableDeviceTypes();

    void SetWheelsEnabled(bool enabled);

    Ref<CustomTrigger> killerTrigger;
    Ref<Entity> carEndPosition;
    Ref<Rigidbody> car;
    float durationToReachEnd = 0;
    std::vector<Ref<Rotator>> wheels;
    Ref<AudioClip> carSFX;
    std::vector<Ref<AudioClip>> carHitSFX;
    Ref<ParticleSystem> smokeVFX;

    KillZone killZone_;
    RoutineHandle drive_;
};

}  // namespace nw
