/*
 * Test scaffolding for a hackable vehicle that the player drives and can blow up: two JSON scenes,
 * a victim class that records its death, and fixtures that boot a scene and steer it. Control runs
 * down the constructor chain: the base fixture prepares the engine, the middle one registers
 * further component types and installs navigation, and a leaf fixture boots its scene. That order
 * matters because the scenes name component types as strings. Both leaf fixtures boot in their
 * constructors, so a test body starts inside a running level. Level failures and releases of the
 * vehicle arrive through events and are counted in shared members that tests compare.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "game/guards/Enemy.h"
#include "game/guards/GameGuardsTypes.h"
#include "game/guards/Rotator.h"
#include "game/hacking/HackableDeviceTypes.h"
#include "game/hacking/RemoteControlledObject.h"
#include "game/level/Character.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/hacking/HackingFixture.h"

namespace nw::test {

// A victim that records how the blast reached it, then dies as any character does.
class DummyCharacter : public Character {
public:
    // Stores the arguments before handing them unchanged to Character::Die, so the record is
    // complete whatever the base does to this entity. A second call overwrites the first, leaving
    // the last blast on record.
    void Die(const Transform& killer, const std::string& killerID, float explosionForce,
             float explosionRadius, float upwardModifier) override {
        killedBy = killerID;
        // Stored as a position rather than a reference to the Transform, so it still tells where
        // the killer stood at the moment of the call if the killer later moves or goes away.
        killerPosition = killer.GetPosition();
        force = explosionForce;
        radius = explosionRadius;
        upward = upwardModifier;
        Character::Die(killer, killerID, explosionForce, explosionRadius, upwardModifier);
    }
    std::string killedBy;
    Vector3 killerPosition{0};
    // The car carries two sets of blast values, 30, 4 and 0.25 for enemies against 40, 5 and 0.5
    // for its own parts, so these three fields reveal which set reached the victim. Zero matches
    // neither.
    float force = 0;
    // In the vehicle scene the blast centre is at x 0. Near, a sphere of radius 0.5 at x 3.3,
    // comes as close as 2.8 and lies within the radius of 4; Outside, at x -4.6, comes no closer
    // than 4.1.
    float radius = 0;
    float upward = 0;
};

// Two vehicles parked ahead of the player: "Car" (fully wired, its body turned to face +x, the
// blast centre at (0, 0.5, 8) with a kill radius of 4 over layers 8 and 9) and "Van" (its
// range around (8, 0, 8)); "Orphan" has no hackable. Around the car's blast: dummies of layer
// 9 inside ("Near") and just outside ("Outside") the radius, one of layer 10 inside
// ("OtherLayer"), a guard inside, and an "Intruder" of layer 9 parked far away that the tests
// push into the car's hit zone.
inline const char* const kVehicleLevel = R"({"entities": [
  {"name": "Level", "components": [{"type": "LevelManager", "winTrigger": {"ref": "WinArea"},
    "bomb": {"ref": "Bomb"}}]},
  {"name": "Bomb", "components": [{"type": "Bomb"}]},
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [300, 1, 300],
   "components": [{"type": "BoxCollider"}]},
  {"name": "Navigation", "components": [{"type": "NavMeshBaker"}]},
  {"template": "templates/WinArea", "name": "WinArea", "position": [0, 0, -60]},
  {"template": "templates/Player", "name": "Player"},
  {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
  {"template": "templates/CameraRig", "name": "CameraRig",
   "set": {"CameraFollow.targetToFollow": {"ref": "Player"}}},
  {"template": "templates/HackingPanels", "name": "HackingPanels"},
  {"name": "Managers", "components": [{"type": "AnalyticsReporter"}]},
  {"name": "Poi", "position": [0, 0, 8]},
  {"name": "Car", "position": [0, 0, 8], "components": [
    {"type": "HackableDynamic", "itemName": "Car", "hackingTime": 0,
     "hackRangeTrigger": {"ref": "Car/Range"},
     "OnHack": [{"target": "Car", "component": "RemoteControlledObject",
                 "call": "ControlObject"}]},
    {"type": "RemoteControlledObject", "wheels": [{"ref": "Car/Body/Wheel"}],
     "pointOfInterest": {"ref": "Poi"},
     "carDistanceRange": {"Min": 2, "Max": 12}, "camDistanceRange": {"Min": 20, "Max": 30},
     "enemiesTrigger": {"ref": "Car/Body/Zone"},
     "carParts": [{"ref": "Car/Body/Hood"}, {"ref": "Car/Body/Wheel"}],
     "explosionPosition": {"ref": "Car/Body/Blast"}, "TNTObject": {"ref": "Car/Body/TNT"},
     "partsExplosionForce": 40, "partsExplosionRadius": 5, "partsExplosionUpwardModifier": 0.5,
     "enemiesExplosionForce": 30, "enemiesExplosionRadius": 4,
     "enemiesExplosionUpwardModifier": 0.25, "layersToExplode": [8, 9],
     "explosionVFX": {"ref": "Car/Body/Fx"}, "carEngineAudioSource": {"ref": "Car/Body"},
     "explosionSFX": {"asset": "audio/explosion"},
     "carStartSFX": {"asset": "audio/engine_start"},
     "carLoopSFX": {"asset": "audio/engine_loop"}, "carEndSFX": {"asset": "audio/engine_stop"},
     "controlledTransform": {"ref": "Car/Body"}, "controlledRigidBody": {"ref": "Car/Body"},
     "movementSpeed": 100}],
   "children": [
    {"name": "Range", "layer": 12, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4], "center": [0, 1, 0]},
      {"type": "CustomTrigger", "layers": [8]}]},
    {"name": "Body", "layer": 13, "rotation": [0, 90, 0], "components": [
      {"type": "Rigidbody", "useGravity": false, "freezeRotationX": true,
       "freezeRotationY": true, "freezeRotationZ": true},
      {"type": "BoxCollider", "size": [1, 1, 2], "center": [0, 0.6, 0]},
      {"type": "AudioSource", "playOnAwake": false}],
     "children": [
      {"name": "Wheel", "layer": 13, "position": [0, 0.3, 0.8], "components": [
        {"type": "Rotator", "enabled": false, "EulerAngles": [360, 0, 0]},
        {"type": "Rigidbody", "isKinematic": true, "mass": 2},
        {"type": "SphereCollider", "enabled": false, "radius": 0.3}]},
      {"name": "Hood", "layer": 13, "position": [0, 1.2, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "mass": 4},
        {"type": "BoxCollider", "enabled": false, "size": [0.8, 0.2, 1]}]},
      {"name": "TNT", "position": [0, 1.4, 0]},
      {"name": "Blast", "position": [0, 0.5, 0]},
      {"name": "Fx", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "Zone", "layer": 12, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2.4, 1.4, 2.4],
         "center": [0, 0.7, 0]},
        {"type": "CustomTrigger", "layers": [9]}]}]}]},
  {"name": "Van", "position": [8, 0, 8], "components": [
    {"type": "HackableDynamic", "itemName": "Van", "hackingTime": 0,
     "hackRangeTrigger": {"ref": "Van/Range"},
     "OnHack": [{"target": "Van", "component": "RemoteControlledObject",
                 "call": "ControlObject"}]},
    {"type": "RemoteControlledObject", "hackable": {"ref": "Van"},
     "controlledTransform": {"ref": "Van/Body"}, "controlledRigidBody": {"ref": "Van/Body"}}],
   "children": [
    {"name": "Range", "layer": 12, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4], "center": [0, 1, 0]},
      {"type": "CustomTrigger", "layers": [8]}]},
    {"name": "Body", "layer": 13, "components": [
      {"type": "Rigidbody", "isKinematic": true},
      {"type": "BoxCollider", "size": [1, 1, 2], "center": [0, 0.6, 0]}]}]},
  {"name": "Orphan", "position": [-30, 0, 30], "components": [
    {"type": "RemoteControlledObject", "controlledTransform": {"ref": "Orphan"}}]},
  {"name": "Near", "layer": 9, "position": [3.3, 0, 8], "components": [
    {"type": "SphereCollider", "radius": 0.5, "center": [0, 0.5, 0]},
    {"type": "DummyCharacter"}]},
  {"name": "Outside", "layer": 9, "position": [-4.6, 0, 8], "components": [
    {"type": "SphereCollider", "radius": 0.5, "center": [0, 0.5, 0]},
    {"type": "DummyCharacter"}]},
  {"name": "OtherLayer", "layer": 10, "position": [-2.5, 0, 8], "components": [
    {"type": "SphereCollider", "radius": 0.5, "center": [0, 0.5, 0]},
    {"type": "DummyCharacter"}]},
  {"template": "templates/Guard", "name": "Guard", "position": [0, 0, 12]},
  {"name": "Intruder", "layer": 9, "position": [0, 0, -20], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "SphereCollider", "radius": 0.3, "center": [0, 0.5, 0]}]}
]})";

// The shipped car with a guard 10 units ahead of it.
inline const char* const kTemplateLevel = R"({"entities": [
  {"name": "Level", "components": [{"type": "LevelManager", "winTrigger": {"ref": "WinArea"},
    "bomb": {"ref": "Bomb"}}]},
  {"name": "Bomb", "components": [{"type": "Bomb"}]},
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [300, 1, 300],
   "components": [{"type": "BoxCollider"}]},
  {"name": "Navigation", "components": [{"type": "NavMeshBaker"}]},
  {"template": "templates/WinArea", "name": "WinArea", "position": [0, 0, -60]},
  {"template": "templates/Player", "name": "Player"},
  {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
  {"template": "templates/CameraRig", "name": "CameraRig",
   "set": {"CameraFollow.targetToFollow": {"ref": "Player"}}},
  {"template": "templates/HackingPanels", "name": "HackingPanels"},
  {"name": "Managers", "components": [{"type": "AnalyticsReporter"}]},
  {"template": "templates/HackableRemoteCar", "name": "RC", "position": [0, 0, 6]},
  {"template": "templates/Guard", "name": "Target", "position": [0, 0, 16]}
]})";

class RemoteControlledObjectTest : public HackingFixture {
protected:
    // Runs after the HackingFixture constructor and before any leaf constructor boots a scene,
    // which leaves these types known by the time the JSON is read.
    RemoteControlledObjectTest() {
        RegisterGameGuardsTypes();
        RegisterHackableDeviceTypes();
        // The string must match the "type" used by the dummies in the vehicle scene.
        RegisterType<DummyCharacter, Character>("DummyCharacter");
        InstallNavigation(engine.Get());
    }
    ~RemoteControlledObjectTest() override {
        // The event is static and its listener captures this, so it must be removed before the
        // fixture goes; otherwise a later level failure would write to a destroyed object.
        // ResetHacking does not touch this event.
        ProgressManager::OnLevelFailed.RemoveListener(failedToken);
    }

    // Boots into the level whose scene is sceneJson, the player floating still at the origin.
    void StartVehicleLevel(const char* sceneJson) {
        // Subscribed before the boot so that a failure during the very first frame is counted too.
        // Call this once per fixture: a second call would overwrite the token, and the first
        // listener could no longer be removed.
        failedToken = ProgressManager::OnLevelFailed.AddListener([this] { ++fails; });
        BootLevel(sceneJson);
        // Has to follow BootLevel, which sets player; until then the pointer is null.
        player->OnRemoteObjectReleased.AddListener([this] { ++releases; });
    }
    // Hides the inherited StandAt and runs three frames instead of two. In the vehicle scene, x
    // from -2 to 2 with z from 6 to 10 lies in the car's range, and x from 6 to 10 at the same
    // depth in the van's.
    void StandAt(const Vector3& p) {
        body->MovePosition(p);
        body->SetVelocity(Vector3(0));
        engine.RunFrames(3);
    }
    // Unlike Nudge, this runs no frame and sends no release, so the caller runs the frames and
    // ends the deflection with Stick(0, 0).
    void Stick(float x, float y) { player->GetJoystick()->OnValueChange.Invoke({x, y, 0}); }
    // Both scenes start with the camera following Player, so a different result means the target
    // was switched during play.
    Entity* CameraTarget() { return CameraFollow::Instance->targetToFollow.Get(); }
    // Gives an empty name for a source without a clip, which spares callers a null check.
    static std::string ClipName(const AudioSource& source) {
        return source.GetClip() ? source.GetClip()->GetName() : "";
    }
    // A sound-effects source is playing the clip called name.
    static bool EffectPlaying(const std::string& name) {
        for (const Ref<VelnoAudioSource>& unit : SFXPlayer::GetAudioSourcePool().GetTakenUnits()) {
            // A taken unit may be an empty reference, and one that is still taken may have
            // stopped, hence the checks on both the source and IsPlaying.
            AudioSource* s = unit ? unit->GetAudioSource() : nullptr;
            if (s && s->IsPlaying() && ClipName(*s) == name) return true;
        }
        return false;
    }
    // Runs frames until done() holds or seconds have passed; returns done().
    template <class F>
    bool RunUntil(F done, float seconds) {
        // The limit is measured on the engine's clock, not real time. The condition is tested
        // before each frame, so one that already holds costs no frames, and zero seconds runs
        // none.
        const float end = Time::GetTime() + seconds;
        while (!done() && Time::GetTime() < end) engine.RunFrames(1);
        // Asked once more after the loop, so success on the last frame before the limit still
        // counts. The predicate is therefore called at least twice and should have no side
        // effects.
        return done();
    }

    LogCapture log;
    int fails = 0;
    int releases = 0;
    ListenerToken failedToken;
};

class VehicleLevelTest : public RemoteControlledObjectTest {
protected:
    // Looks up the car's parts only after the boot has created them. The inherited door, lamp, sw
    // and manager stay null, since StartHackLevel is what sets them, so TakenPanels, which reads
    // through manager, cannot be used here.
    VehicleLevelTest() {
        StartVehicleLevel(kVehicleLevel);
        car = &Get<RemoteControlledObject>("Car");
        van = &Get<RemoteControlledObject>("Van");
        carBody = &Get<Rigidbody>("Car/Body");
        engineSource = &Get<AudioSource>("Car/Body");
        wheel = &Get<Rotator>("Car/Body/Wheel");
    }
    // Hacks the car (no hacking time): its OnHack hands it to the player.
    void TakeOverCar() {
        // Calls the hackable directly, so the player need not stand in range or tap the panel's
        // button. No frame runs before the check, which requires control to pass within the call
        // itself.
        Get<HackableDynamic>("Car").Hack();
        // A failed ASSERT leaves only this helper; the calling test carries on unless it checks
        // for the failure.
        ASSERT_TRUE(car->canMove);
    }
    // Pushes the intruder into the car's hit zone and lets the physics report it.
    void PushIntruderIntoCar() {
        // The zone is 2.4 deep around z 8, reaching from 6.8 to 9.2. The intruder's sphere of
        // radius 0.3 covers 8.6 to 9.2, inside the zone yet clear of the car's solid box, which,
        // turned sideways, ends at 8.5. The position is absolute, so this works while the car is
        // still at its starting place.
        Get<Rigidbody>("Intruder").MovePosition({0, 0, 8.9f});
        engine.RunFrames(2);
    }
    // Yaw of the car body in degrees from +z toward +x.
    float CarYaw() {
        const Vector3 f = Find("Car/Body").GetTransform().GetForward();
        // The x component goes first so that +z gives 0 and +x gives 90, the car's starting yaw;
        // -x gives -90. Results jump between 180 and -180 when the car faces -z, so compare with
        // care there.
        return glm::degrees(std::atan2(f.x, f.z));
    }

    RemoteControlledObject* car = nullptr;
    // Sparsely wired next to the car: its hackable is set explicitly, but it has no wheels, hit
    // zone, sounds or blast settings, and its body is kinematic.
    RemoteControlledObject* van = nullptr;
    // All three rotation axes are frozen in the scene, so collisions do not turn this body.
    Rigidbody* carBody = nullptr;
    // Sits on the same entity as carBody and does not play on awake.
    AudioSource* engineSource = nullptr;
    // Starts disabled in the scene.
    Rotator* wheel = nullptr;
};

class RemoteCarTemplateTest : public RemoteControlledObjectTest {
protected:
    // Keeps no pointers to the car; tests find it under the name RC and the guard under Target.
    RemoteCarTemplateTest() { StartVehicleLevel(kTemplateLevel); }
};

}  // namespace nw::test
