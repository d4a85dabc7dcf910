/*
 * Describes the hackable devices, the kill zones and the remote controlled object to the type
 * registry, so that level data can reach their members by name. A single function does all of it,
 * once per run of the program: it first has the hacking and guard types registered, then adds each
 * type with its base class and chains its fields, routines and operations. The quoted strings are
 * the names data uses, so renaming a C++ member is harmless as long as its string stays the same.
 */
#include "game/hacking/HackableDeviceTypes.h"

#include "game/guards/GameGuardsTypes.h"
#include "game/guards/Rotator.h"
#include "game/hacking/EnemyKillerTrigger.h"
#include "game/hacking/GameHackingTypes.h"
#include "game/hacking/HackableCar.h"
#include "game/hacking/HackableDoor.h"
#include "game/hacking/HackableKillerTrigger.h"
#include "game/hacking/HackableLight.h"
#include "game/hacking/HackableSmashingMachine.h"
#include "game/hacking/RemoteControlledObject.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/camera_ui/Joystick.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace nw {

void RegisterHackableDeviceTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so that a call arriving while the registrations below are
    // running returns instead of registering the types twice.
    done = true;
    // The devices below name Hackable as their base, so the hacking types go in first. This call
    // does nothing when they are already registered.
    RegisterGameHackingTypes();
    RegisterGameGuardsTypes();

    // The door's fields are private; its friend declaration for this function lets their addresses
    // be taken here, so moving this chain into a helper function would not compile. The countdown
    // overwrites remainingDuration when it starts, so a value from level data lasts only until
    // then. A remainOpenDuration of 2.5 gives three one-second steps, with the label showing 2, 1
    // and 0.
    RegisterType<HackableDoor, Hackable>("HackableDoor")
        .Field("doorAnimator", &HackableDoor::doorAnimator)
        .Field("autoClose", &HackableDoor::autoClose)
        .Field("remainOpenDuration", &HackableDoor::remainOpenDuration)
        .Field("counterText", &HackableDoor::counterText)
        .Field("remainingDuration", &HackableDoor::remainingDuration)
        .Routine("C_CountDown", &HackableDoor::C_CountDown);

    RegisterType<HackableLight, Hackable>("HackableLight")
        .Field("trigger", &HackableLight::trigger);

    // The kill zone and the drive's handle are left out because the car sets them up itself, in
    // OnEnable and HackAction. A car whose durationToReachEnd is left at its default of 0 goes
    // straight to its end point when hacked.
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

    // Not a Hackable: it has no hack of its own, and its operations take no arguments. Start
    // applies isActive to the zone and the visual, overriding the active state their entities were
    // given. Activate and Deactivate can be repeated without changing the result, while each
    // Switch flips it: two in a row from inactive end inactive. The values force, radius and
    // upwardModifier count only when useBombForce is on and killerTrigger is set.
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

    using RCO = RemoteControlledObject;
    // The alias only shortens the member pointers; the registered name stays the full one. This
    // type reaches a device through its hackable field instead of deriving from Hackable, so its
    // base here is Component.
    RegisterType<RCO, Component>("RemoteControlledObject")
        .Field("hackable", &RCO::hackable)
        .Field("wheels", &RCO::wheels)
        .Field("pointOfInterest", &RCO::pointOfInterest)
        .Field("carDistanceRange", &RCO::carDistanceRange)
        .Field("camDistanceRange", &RCO::camDistanceRange)
        .Field("enemiesTrigger", &RCO::enemiesTrigger)
        .Field("carParts", &RCO::carParts)
        .Field("explosionPosition", &RCO::explosionPosition)
        .Field("TNTObject", &RCO::TNTObject)
        .Field("partsExplosionForce", &RCO::partsExplosionForce)
        .Field("partsExplosionRadius", &RCO::partsExplosionRadius)
        .Field("partsExplosionUpwardModifier", &RCO::partsExplosionUpwardModifier)
        .Field("enemiesExplosionForce", &RCO::enemiesExplosionForce)
        .Field("enemiesExplosionRadius", &RCO::enemiesExplosionRadius)
        .Field("enemiesExplosionUpwardModifier", &RCO::enemiesExplosionUpwardModifier)
        .Field("layersToExplode", &RCO::layersToExplode)
        .Field("explosionVFX", &RCO::explosionVFX)
        .Field("carEngineAudioSource", &RCO::carEngineAudioSource)
        .Field("explosionSFX", &RCO::explosionSFX)
        .Field("carStartSFX", &RCO::carStartSFX)
        .Field("carLoopSFX", &RCO::carLoopSFX)
        .Field("carEndSFX", &RCO::carEndSFX)
        .Field("controlledTransform", &RCO::controlledTransform)
        .Field("controlledRigidBody", &RCO::controlledRigidBody)
        .Field("movementSpeed", &RCO::movementSpeed)
        .Field("rotationSpeed", &RCO::rotationSpeed)
        .Field("zJoystick", &RCO::zJoystick)
        .Field("colliders", &RCO::colliders)
        .Field("canMove", &RCO::canMove)
        .Field("isMoving", &RCO::isMoving)
        .Field("movement", &RCO::movement)
        .Field("cam", &RCO::cam)
        .Field("player", &RCO::player)
        .Field("carEngineState", &RCO::carEngineState)
        .Op("ControlObject", &RCO::ControlObject)
        .Op("DisableMoving", &RCO::DisableMoving)
        .Op("SetWheels", &RCO::SetWheels)
        .Op("Die", &RCO::Die)
        .Op("OnTargetHit", &RCO::OnTargetHit)
        .Op("OnItemControlled", &RCO::OnItemControlled)
        .Op("OnItemReleased", &RCO::OnItemReleased);
}

}  // namespace nw
