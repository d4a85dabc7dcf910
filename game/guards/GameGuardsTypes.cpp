/*
 * Describes the guard, distraction, turret, alarm and music classes to the type registry: each
 * entry ties a text name to a type, its base if it has one, and pointers to its members. One
 * function does it all behind a run-once flag, calling the registration functions of other modules
 * ahead of the entries that use their types, and listing a base before the classes derived from
 * it. The names are plain text that the compiler does not compare with the members beside them, so
 * renaming a member in code leaves its registered name as it was.
 */
#include "game/guards/GameGuardsTypes.h"

#include "game/guards/Distractable.h"
#include "game/guards/Distraction.h"
#include "game/guards/DistractionListener.h"
#include "game/guards/DistractionObserver.h"
#include "game/guards/Enemy.h"
#include "game/guards/LevelAlarm.h"
#include "game/guards/LevelMusic.h"
#include "game/guards/OverlapBox.h"
#include "game/guards/Rotator.h"
#include "game/guards/TriggerBool.h"
#include "game/guards/Turret.h"
#include "game/guards/WaypointsHolder.h"
#include "game/guards/WaypointsPath.h"
#include "game/guards/ZFieldOfView.h"
#include "game/level/Character.h"
#include "game/level/GameLevelTypes.h"
#include "game/triggers/CustomTrigger.h"
#include "game/triggers/GameTriggersTypes.h"
#include "kit/utilities/KitUtilitiesTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"

namespace nw {

void RegisterGameGuardsTypes() {
    static bool done = false;
    if (done) return;
    // Set before the nested calls rather than at the end: should one of them lead back here, the
    // inner call returns at once instead of recursing.
    done = true;
    // The guard is a Character of the level module; OverlapBox names a physics enumeration.
    RegisterGameLevelTypes();
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    // The turret's targetsSeekerTrigger refers to a CustomTrigger, which belongs to the triggers
    // module.
    RegisterGameTriggersTypes();
    RegisterKitUtilitiesTypes();  // the vision cone's shared base

    RegisterType<OverlapBox, Component>("OverlapBox")
        .Field("queryTriggerInteraction", &OverlapBox::queryTriggerInteraction);
    RegisterType<Rotator, Component>("Rotator").Field("EulerAngles", &Rotator::EulerAngles);
    // No base is named because TriggerBool is a plain value, not a component. Its flag is private;
    // taking its address compiles only because the class declares this function a friend, so a
    // change to this function's name or signature must be repeated there.
    RegisterType<TriggerBool>("TriggerBool").Field("trigger", &TriggerBool::trigger);

    // Vision cones draw into meshes; guards walk, animate, flash and play a clip.
    RegisterRenderTypes();
    RegisterNavigationTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();

    // No field is listed for the cone itself; the entry only links it to its base.
    RegisterType<ZFieldOfView, FieldOfViewBase>("ZFieldOfView");

    using HolderPoint = WaypointsHolder::WayPoint;
    // WaypointsHolder and WaypointsPath each nest their own WayPoint struct. The outer class name
    // in front of the dot keeps the two registered names distinct.
    RegisterType<HolderPoint>("WaypointsHolder.WayPoint")
        .Field("WaypointTransform", &HolderPoint::WaypointTransform)
        .Field("DelayAtWayPoint", &HolderPoint::DelayAtWayPoint)
        .Field("IsRotation", &HolderPoint::IsRotation)
        .Field("RotationDelay", &HolderPoint::RotationDelay)
        .Field("YRotation", &HolderPoint::YRotation);
    RegisterType<WaypointsHolder, Component>("WaypointsHolder")
        .Field("wayPoints", &WaypointsHolder::wayPoints);
    using PathPoint = WaypointsPath::WayPoint;
    // This point has only a transform and a delay; the rotation settings exist only on the
    // holder's points.
    RegisterType<PathPoint>("WaypointsPath.WayPoint")
        .Field("WaypointTransform", &PathPoint::WaypointTransform)
        .Field("DelayAtWayPoint", &PathPoint::DelayAtWayPoint);
    RegisterType<WaypointsPath, Component>("WaypointsPath")
        .Field("objectToMove", &WaypointsPath::objectToMove)
        .Field("speed", &WaypointsPath::speed)
        .Field("waypoints", &WaypointsPath::waypoints)
        .Op("StartPath", &WaypointsPath::StartPath)
        .Op("StopPath", &WaypointsPath::StopPath);

    // Registered ahead of the listener and the observer, which both name it as their base. The two
    // events and the stop operation are therefore listed once here, and the derived entries add
    // only the field that is their own.
    RegisterType<Distractable, Component>("Distractable")
        .Field("OnDistract", &Distractable::OnDistract)
        .Field("OnDistractEnd", &Distractable::OnDistractEnd)
        .Op("StopDistraciton", &Distractable::StopDistraciton);
    RegisterType<DistractionListener, Distractable>("DistractionListener")
        .Field("hearingTrigger", &DistractionListener::hearingTrigger);
    RegisterType<DistractionObserver, Distractable>("DistractionObserver")
        .Field("vision", &DistractionObserver::vision);
    RegisterType<Distraction, Component>("Distraction")
        .Field("distractionFrequency", &Distraction::distractionFrequency)
        .Field("noiseTrigger", &Distraction::noiseTrigger)
        .Field("distractionLookPoint", &Distraction::distractionLookPoint)
        .Field("distractionDestinationPoint", &Distraction::distractionDestinationPoint)
        .Field("distractionPointRadius", &Distraction::distractionPointRadius)
        .Field("autoEndDistraction", &Distraction::autoEndDistraction)
        .Field("startDistractionOnAwake", &Distraction::startDistractionOnAwake)
        .Field("runToDistraction", &Distraction::runToDistraction)
        .Field("distractionDuration", &Distraction::distractionDuration)
        .Field("OnDistractionStart", &Distraction::OnDistractionStart)
        .Field("OnDistractionEnd", &Distraction::OnDistractionEnd)
        .Op("StartDistraction", &Distraction::StartDistraction)
        .Op("StopDistraction", &Distraction::StopDistraction)
        .Op("DistractTargets", &Distraction::DistractTargets)
        .Routine("C_EndingDistraction", &Distraction::C_EndingDistraction);

    // Only the members added by Enemy are listed, since Character is given as the base.
    // ChasePlayer is also what LevelAlarm::TriggerAlarm calls directly on every guard it finds, so
    // its effect has to suit both ways of starting it.
    RegisterType<Enemy, Character>("Enemy")
        .Field("navAgent", &Enemy::navAgent)
        .Field("animator", &Enemy::animator)
        .Field("waypointHolder", &Enemy::waypointHolder)
        .Field("shootSFX", &Enemy::shootSFX)
        .Field("shootVFX", &Enemy::shootVFX)
        .Field("distractionObserver", &Enemy::distractionObserver)
        .Field("distractionSign", &Enemy::distractionSign)
        .Field("fieldOfView", &Enemy::fieldOfView)
        .Field("surroundingFOV", &Enemy::surroundingFOV)
        .Field("explosionForce", &Enemy::explosionForce)
        .Field("explosionRadius", &Enemy::explosionRadius)
        .Field("walkSpeed", &Enemy::walkSpeed)
        .Field("runSpeed", &Enemy::runSpeed)
        .Field("startingWaypointIndex", &Enemy::startingWaypointIndex)
        .Field("normalFOV", &Enemy::normalFOV)
        .Field("shortFOV", &Enemy::shortFOV)
        .Field("detectionTime", &Enemy::detectionTime)
        .Field("traverseWaypoints", &Enemy::traverseWaypoints)
        .Op("ChasePlayer", &Enemy::ChasePlayer)
        .Op("SetVisionDistance", &Enemy::SetVisionDistance)
        .Op("ShootPlayer", &Enemy::ShootPlayer)
        .Routine("C_TraversingWaypoints", &Enemy::C_TraversingWaypoints)
        .Routine("C_WalkInPath", &Enemy::C_WalkInPath)
        .Routine("C_ReturningToNormalWaypoint", &Enemy::C_ReturningToNormalWaypoint);

    // Surveillance devices: the turret and the level alarm.
    RegisterEnum<Turret::State>("Turret.State", {{"Deactive", 0}, {"Friendly", 1}, {"Hostile", 2}});
    // The numbers are written by hand beside the names and have to agree with the enumerators in
    // Turret. The choice decides which seeker is switched on: Trigger (0) activates the volume,
    // RotatingFoV (1) the cone, and Turret::Update aims at targets only for Trigger.
    RegisterEnum<Turret::SeekingType>("Turret.SeekingType", {{"Trigger", 0}, {"RotatingFoV", 1}});
    // curState is listed, so a turret need not begin as Deactive, and its start value decides what
    // Activate does. From Deactive the first call starts C_WarmingUp and moves to Friendly, and a
    // second moves to Hostile; from Friendly the first call goes straight to Hostile without a
    // warm-up. Run-time state such as readyToShoot and the list of targets is not listed, nor is
    // C_Recoil, which Shoot starts itself.
    RegisterType<Turret, Component>("Turret")
        .Field("myAnimator", &Turret::myAnimator)
        .Field("targetsSeekerTrigger", &Turret::targetsSeekerTrigger)
        .Field("targetsSeekerFoV", &Turret::targetsSeekerFoV)
        .Field("head", &Turret::head)
        .Field("curState", &Turret::curState)
        .Field("initialWarmingDuration", &Turret::initialWarmingDuration)
        .Field("shotCooldown", &Turret::shotCooldown)
        .Field("recoilPower", &Turret::recoilPower)
        .Field("bulletExplosionPower", &Turret::bulletExplosionPower)
        .Field("bulletExplosionRadius", &Turret::bulletExplosionRadius)
        .Field("muzzlePS", &Turret::muzzlePS)
        .Field("smokePS", &Turret::smokePS)
        .Field("gunShot", &Turret::gunShot)
        .Field("seekingType", &Turret::seekingType)
        .Op("Activate", &Turret::Activate)
        .Op("Deactivate", &Turret::Deactivate)
        .Routine("C_WarmingUp", &Turret::C_WarmingUp)
        .Routine("C_AimToShootTarget", &Turret::C_AimToShootTarget);
    // The saved light colour, the phase flag and the routine handle are left out: they are
    // run-time state, filled in by Start and by the flashing itself.
    RegisterType<LevelAlarm, Component>("LevelAlarm")
        .Field("alarmRotatingVisuals", &LevelAlarm::alarmRotatingVisuals)
        .Field("alarmMeshRenderers", &LevelAlarm::alarmMeshRenderers)
        .Field("levelLight", &LevelAlarm::levelLight)
        .Field("alarmSFX", &LevelAlarm::alarmSFX)
        .Field("alarmLightColor", &LevelAlarm::alarmLightColor)
        .Field("effectSpeed", &LevelAlarm::effectSpeed)
        .Field("effectDelay", &LevelAlarm::effectDelay)
        .Op("TriggerAlarm", &LevelAlarm::TriggerAlarm)
        .Op("DisableAlarm", &LevelAlarm::DisableAlarm)
        .Routine("C_FlashingLevelLight", &LevelAlarm::C_FlashingLevelLight);
    // No operation or routine is listed, because nothing here has to be started by name:
    // LevelMusic picks its track in Update and plays its stingers from the level completion and
    // failure events.
    RegisterType<LevelMusic, Component>("LevelMusic")
        .Field("calmTrack", &LevelMusic::calmTrack)
        .Field("alarmTrack", &LevelMusic::alarmTrack)
        .Field("winStinger", &LevelMusic::winStinger)
        .Field("loseStinger", &LevelMusic::loseStinger)
        .Field("musicVolume", &LevelMusic::musicVolume)
        .Field("stingerVolume", &LevelMusic::stingerVolume)
        .Field("crossfadeDuration", &LevelMusic::crossfadeDuration);
}

}  // namespace nw
