#pragma once
// A machine whose smasher the player hacks down: the smasher moves with ease-in to its end
// point (followed if it moves), crashes (sound and smoke), waits durationAtEnd, moves back to
// its rest point and the machine turns itself off. A guard entering its killer trigger dies;
// the trigger is off from the crash until the smasher is back at rest.

#include "game/hacking/Hackable.h"
#include "game/hacking/KillZone.h"
#include "platform/base/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class AudioClip;
class Collider;
class CustomTrigger;
class Entity;
class ParticleSystem;

class HackableSmashingMachine : public Hackable {
public:
    // Listens to the killer trigger (after the base hooks).
    void OnEnable() override;
    // Stops listening to the killer trigger (after the base hooks).
    void OnDisable() override;
    // Base start, then records the smasher's rest point.
    void Start() override;
    // Killer trigger listener: the collider's guard dies by this entity's name. Colliders
    // without a guard are ignored.
    void HitEnemy(Collider* other);
    // Frame routine "C_MoveToEnd": the way out, the crash and the wait, then the way back.
    Routine C_MoveToEnd();
    // Frame routine "C_MoveToStart": the way back to the rest point, then the turn-off.
    Routine C_MoveToStart();
    // The smasher's rest point.
    const Vector3& GetStartPos() const { return startPos; }

protected:
    // Base action, then the cycle.
    void HackAction() override;

private:
    friend void RegisterHackableDeviceTypes();

    void SetKillerTriggerActive(bool active);

    Ref<CustomTrigger> killerTrigger;
    Ref<Entity> endPosition;
    Ref<Entity> smasher;
    float durationToReachStart = 0;
    float durationToReachEnd = 0;
    float durationAtEnd = 0;
    float cameraShakePower = 0;
    float cameraShakeDuration = 0;
    Ref<AudioClip> crashSFX;
    Ref<ParticleSystem> smokeVFX;
    Vector3 startPos{0};

    KillZone killZone_;
    RoutineHandle cycle_;
};

}  // namespace nw
