#include "game/hacking/HackableDeviceTypes.h"

#include "game/guards/CustomTrigger.h"
#include "game/guards/GameGuardsTypes.h"
#include "game/guards/Rotator.h"
#include "game/hacking/EnemyKillerTrigger.h"
#include "game/hacking/GameHackingTypes.h"
#include "game/hacking/HackableCar.h"
#include "game/hacking/HackableDoor.h"
#include "game/hacking/HackableKillerTrigger.h"
#include "game/hacking/HackableLight.h"
#include "game/hacking/HackableSmashingMachine.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace nw {

void RegisterHackableDeviceTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGameHackingTypes();
    RegisterGameGuardsTypes();

    RegisterType<HackableDoor, Hackable>("HackableDoor")
        .Field("doorAnimator", &HackableDoor::doorAnimator)
        .Field("autoClose", &HackableDoor::autoClose)
        .Field("remainOpenDuration", &HackableDoor::remainOpenDuration)
        .Field("counterText", &HackableDoor::counterText)
        .Field("remainingDuration", &HackableDoor::remainingDuration)
        .Routine("C_CountDown", &HackableDoor::C_CountDown);

    RegisterType<HackableLight, Hackable>("HackableLight")
        .Field("trigger", &HackableLight::trigger);

    RegisterType<HackableCar, Hackable>("HackableCar")
        .Field("killerTrigger", &HackableCar::killerTrigger)
        .Field("carEndPosition", &HackableCar::carEndPosition)
        .Field("car", &HackableCar::car)
        .Field("durationToReachEnd", &HackableCar::durationToReachEnd)
        .Field("wheels", &HackableCar::wheels)
        .Field("carSFX", &HackableCar::carSFX)
        .Field("carHitSFX", &HackableCar::carHitSFX)
        .Field("smokeVFX", &HackableCar::smokeVFX)
        .Routine("C_Drive", &HackableCar::C_Drive);

    RegisterType<HackableSmashingMachine, Hackable>("HackableSmashingMachine")
        .Field("killerTrigger", &HackableSmashingMachine::killerTrigger)
        .Field("endPosition", &HackableSmashingMachine::endPosition)
        .Field("smasher", &HackableSmashingMachine::smasher)
        .Field("durationToReachStart", &HackableSmashingMachine::durationToReachStart)
        .Field("durationToReachEnd", &HackableSmashingMachine::durationToReachEnd)
        .Field("durationAtEnd", &HackableSmashingMachine::durationAtEnd)
        .Field("cameraShakePower", &HackableSmashingMachine::cameraShakePower)
        .Field("cameraShakeDuration", &HackableSmashingMachine::cameraShakeDuration)
        .Field("crashSFX", &HackableSmashingMachine::crashSFX)
        .Field("smokeVFX", &HackableSmashingMachine::smokeVFX)
        .Field("startPos", &HackableSmashingMachine::startPos)
        .Routine("C_MoveToEnd", &HackableSmashingMachine::C_MoveToEnd)
        .Routine("C_MoveToStart", &HackableSmashingMachine::C_MoveToStart);

    RegisterType<HackableKillerTrigger, Component>("HackableKillerTrigger")
        .Field("isActive", &HackableKillerTrigger::isActive)
        .Field("killerTrigger", &HackableKillerTrigger::killerTrigger)
        .Field("killerVisual", &HackableKillerTrigger::killerVisual)
        .Field("triggeredSFXS", &HackableKillerTrigger::triggeredSFXS)
        .Field("sfxVolume", &HackableKillerTrigger::sfxVolume)
        .Field("flash", &HackableKillerTrigger::flash)
        .Field("shake", &HackableKillerTrigger::shake)
        .Field("useBombForce", &HackableKillerTrigger::useBombForce)
        .Field("force", &HackableKillerTrigger::force)
        .Field("radius", &HackableKillerTrigger::radius)
        .Field("upwardModifier", &HackableKillerTrigger::upwardModifier)
        .Field("switchSkinsData", &HackableKillerTrigger::switchSkinsData)
        .Op("Activate", &HackableKillerTrigger::Activate)
        .Op("Deactivate", &HackableKillerTrigger::Deactivate)
        .Op("Switch", &HackableKillerTrigger::Switch);

    RegisterType<EnemyKillerTrigger, Component>("EnemyKillerTrigger")
        .Field("trigger", &EnemyKillerTrigger::trigger);
}

}  // namespace nw
