/*
 * Boots a whole level from scene JSON and checks what hackable devices do once hacked, and what
 * kill zones do to guards and the player. The fixture registers component types, installs
 * navigation and writes the door's animator controller before the scene boots, because the scene
 * refers to them. Tests then start a hack, let engine time pass and read the components back. Some
 * call a device's contact handler directly with a chosen collider, which needs no walking and no
 * physics frames. Level failures are counted through a listener that has to be removed before the
 * fixture goes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/guards/Enemy.h"
#include "game/guards/GameGuardsTypes.h"
#include "game/guards/Rotator.h"
#include "game/guards/ZFieldOfView.h"
#include "game/hacking/EnemyKillerTrigger.h"
#include "game/hacking/HackableCar.h"
#include "game/hacking/HackableDeviceTypes.h"
#include "game/hacking/HackableDoor.h"
#include "game/hacking/HackableKillerTrigger.h"
#include "game/hacking/HackableLight.h"
#include "game/hacking/HackableSmashingMachine.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/camera_ui/SwitchSkins.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Text.h"
#include "tests/game/hacking/HackingFixture.h"

namespace nw::test {
namespace {

// Devices with no hacking time (a hack succeeds the moment it starts) spread over a floor with
// a navigation mesh, each far from the player at the origin and out of the guards' sight.
const char* kDeviceLevel = R"({"entities": [
  {"name": "Level", "components": [{"type": "LevelManager", "winTrigger": {"ref": "WinArea"},
    "bomb": {"ref": "Bomb"}}]},
  {"name": "Bomb", "components": [{"type": "Bomb"}]},
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [80, 1, 80],
   "components": [{"type": "BoxCollider"}]},
  {"name": "Navigation", "components": [{"type": "NavMeshBaker"}]},
  {"template": "templates/WinArea", "name": "WinArea", "position": [35, 0, 35]},
  {"template": "templates/Player", "name": "Player"},
  {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
  {"template": "templates/HackingPanels", "name": "HackingPanels"},
  {"name": "Managers", "components": [{"type": "AnalyticsReporter"}]},
  {"name": "Door", "position": [12, 0, -12], "components": [
    {"type": "Animator", "controller": {"asset": "animation/Door"}},
    {"type": "HackableDoor", "itemName": "Door", "hackingTime": 0,
     "doorAnimator": {"ref": "Door"}, "autoClose": true, "remainOpenDuration": 2.5,
     "counterText": {"ref": "Door/Counter"}}],
   "children": [{"name": "Counter", "active": false, "components": [{"type": "Text"}]}]},
  {"name": "LongDoor", "position": [12, 0, 12], "components": [
    {"type": "Animator", "controller": {"asset": "animation/Door"}},
    {"type": "HackableDoor", "itemName": "LongDoor", "hackingTime": 0,
     "doorAnimator": {"ref": "LongDoor"}, "autoClose": true, "remainOpenDuration": 1e38,
     "counterText": {"ref": "LongDoor/Counter"}}],
   "children": [{"name": "Counter", "active": false, "components": [{"type": "Text"}]}]},
  {"name": "Light", "position": [-20, 0, -20], "components": [
    {"type": "HackableLight", "itemName": "Light", "hackingTime": 0,
     "trigger": {"ref": "Light/Area"}}],
   "children": [{"name": "Area", "layer": 12, "position": [0, 1, 0], "scale": [6, 2, 6],
     "components": [{"type": "BoxCollider", "isTrigger": true},
                    {"type": "CustomTrigger", "layers": [9]}]}]},
  {"template": "templates/Guard", "name": "Lit", "position": [-20, 0, -20],
   "set": {"Enemy.normalFOV": 7, "Enemy.shortFOV": 2}},
  {"template": "templates/Guard", "name": "Outside", "position": [-20, 0, -10],
   "set": {"Enemy.normalFOV": 7, "Enemy.shortFOV": 2}},
  {"name": "Car", "position": [20, 0, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "HackableCar", "itemName": "Car", "hackingTime": 0, "car": {"ref": "Car"},
     "carEndPosition": {"ref": "CarEnd"}, "durationToReachEnd": 1,
     "killerTrigger": {"ref": "Car/Killer"}, "wheels": [{"ref": "Car/Wheel"}],
     "smokeVFX": {"ref": "Car/Smoke"}}],
   "children": [
    {"name": "Wheel", "components": [{"type": "Rotator", "enabled": false,
      "EulerAngles": [360, 0, 0]}]},
    {"name": "Smoke", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
    {"name": "Killer", "layer": 12, "components": [
      {"type": "BoxCollider", "isTrigger": true}, {"type": "CustomTrigger", "layers": [9]}]}]},
  {"name": "CarEnd", "position": [20, 0, 10]},
  {"name": "Smasher", "position": [-20, 0, 20], "components": [
    {"type": "HackableSmashingMachine", "itemName": "Smasher", "hackingTime": 0,
     "smasher": {"ref": "Smasher/Head"}, "endPosition": {"ref": "Smasher/End"},
     "killerTrigger": {"ref": "Smasher/Head/Killer"}, "durationToReachEnd": 0.5,
     "durationAtEnd": 1, "durationToReachStart": 0.5}],
   "children": [
    {"name": "End", "position": [0, 0, 0]},
    {"name": "Head", "position": [0, 4, 0], "children": [
      {"name": "Killer", "layer": 12, "components": [
        {"type": "BoxCollider", "isTrigger": true},
        {"type": "CustomTrigger", "layers": [9]}]}]}]},
  {"name": "Killer", "position": [6, 0, 0], "components": [
    {"type": "HackableKillerTrigger", "killerTrigger": {"ref": "Killer/Zone"},
     "killerVisual": {"ref": "Killer/Visual"}}],
   "children": [
    {"name": "Zone", "layer": 12, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]},
      {"type": "CustomTrigger", "layers": [8, 9]}]},
    {"name": "Visual"}]},
  {"name": "LiveKiller", "position": [25, 0, -25], "components": [
    {"type": "HackableKillerTrigger", "isActive": true,
     "killerTrigger": {"ref": "LiveKiller/Zone"},
     "switchSkinsData": {"targetSkin": {"asset": "meshes/ScorchedBody"}}}],
   "children": [{"name": "Zone", "layer": 12, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3], "center": [0, 1, 0]},
      {"type": "CustomTrigger", "layers": [8, 9]}]}]},
  {"template": "templates/Guard", "name": "Doomed", "position": [25, 0, -32]},
  {"name": "GuardKiller", "position": [-6, 0, 0], "components": [
    {"type": "EnemyKillerTrigger", "trigger": {"ref": "GuardKiller/Zone"}}],
   "children": [{"name": "Zone", "layer": 12, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]},
      {"type": "CustomTrigger", "layers": [8, 9]}]}]}
]})";

// The controller has no transitions, so nothing in it reacts to Open or Close. The tests can
// therefore read the triggers with IsTriggerSet frames after the door set them, and clear them by
// hand between rounds.
const char* kDoorController = R"({"type": "AnimatorController",
  "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Close", "type": "Trigger"}],
  "states": [{"name": "Closed", "length": 1, "loop": true}]})";

// Shared base that prepares the engine but boots nothing itself. A derived fixture picks the scene
// and boots it from its own constructor, which runs after this one.
class HackableDevicesTest : public HackingFixture {
protected:
    // Everything here has to happen before BootLevel: the scene JSON names these component types
    // and the animation/Door asset, and both are looked up while it loads.
    HackableDevicesTest() {
        RegisterGameGuardsTypes();
        RegisterHackableDeviceTypes();
        InstallNavigation(engine.Get());
        // Guards carry the shipped shot sound.
        engine.GetAssets().Write("resources/animation/Door.json", kDoorController);
    }

    // The listener captures this, and the event belongs to ProgressManager rather than to the
    // fixture. Left registered, it would write to a destroyed fixture when a later test fails its
    // level.
    ~HackableDevicesTest() override { ProgressManager::OnLevelFailed.RemoveListener(failedToken); }

    // Boots into the level whose scene is sceneJson, the player floating still at the origin.
    void StartDeviceLevel(const char* sceneJson) {
        // Registered ahead of the boot, so that a failure during the first frames of the level is
        // counted too.
        failedToken = ProgressManager::OnLevelFailed.AddListener([this] { ++fails; });
        BootLevel(sceneJson);
    }

    // Starts a hack of device; with no hacking time it succeeds at once.
    static void HackNow(Hackable& device) {
        // No frame is run between the call and the check, so a device with a non-zero hacking time
        // fails here. A failed ASSERT leaves only this helper; the calling test carries on with
        // the failure recorded.
        device.Hack();
        ASSERT_TRUE(device.IsHacked());
    }
    // The view distance in force at this moment. For guards set up with normalFOV 7 and shortFOV 2
    // it reads 7 normally and 2 while a hacked light covers them.
    float Sight(const std::string& guard) { return Get<Enemy>(guard).fieldOfView->distance; }
    // World space matters because the moving parts are often children: the smasher's head sits at
    // local height 4 under a parent at (-20, 0, 20).
    Vector3 WorldPosition(const std::string& path) {
        return Find(path).GetTransform().GetPosition();
    }
    // Places the player without walking there. The velocity is cleared so that the body does not
    // drift on from the new spot, and the frames give triggers at that spot time to report the
    // contact.
    void StandAt(const Vector3& p) {
        body->MovePosition(p);
        body->SetVelocity(Vector3(0));
        engine.RunFrames(3);
    }

    // Counts failure events rather than storing a flag, so that a second failure of the same level
    // shows up as 2.
    int fails = 0;
    // Kept only so that the destructor can unregister the listener.
    ListenerToken failedToken;
};

// The tolerance applies to each axis on its own, not to the distance between the points: an error
// of 0.0009 on all three axes still passes.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Boots in the constructor, so each test body starts with the level already running and can fetch
// its devices at once.
class DeviceLevelTest : public HackableDevicesTest {
protected:
    DeviceLevelTest() { StartDeviceLevel(kDeviceLevel); }
};

TEST_F(DeviceLevelTest, TheDoorOpensCountsDownWholeSecondsThenClosesAndTurnsOff) {
    auto& door = Get<HackableDoor>("Door");
    auto& animator = Get<Animator>("Door");
    Text& label = Get<Text>("Door/Counter");
    int turnedOff = 0;
    door.OnTurnedOff.AddListener([&] { ++turnedOff; });

    HackNow(door);
    // The hack succeeded inside the call, so trigger and label must already be set although no
    // frame has run since.
    EXPECT_TRUE(animator.IsTriggerSet("Open"));
    EXPECT_FALSE(animator.IsTriggerSet("Close"));
    EXPECT_TRUE(label.GetEntity().IsActiveSelf());
    // 2.5 seconds: the label shows 2, 1, 0 a second apart and the door closes after 3.
    EXPECT_EQ(label.GetText(), "2");
    engine.RunSeconds(1.05f);
    EXPECT_EQ(label.GetText(), "1");
    engine.RunSeconds(1.0f);
    EXPECT_EQ(label.GetText(), "0");
    // Showing 0 is not the end: the door stays open and hacked for the full second that the 0 is
    // on display.
    EXPECT_TRUE(door.IsHacked());
    EXPECT_EQ(turnedOff, 0);
    engine.RunSeconds(1.0f);
    EXPECT_TRUE(animator.IsTriggerSet("Close"));
    EXPECT_FALSE(label.GetEntity().IsActiveSelf());
    EXPECT_FALSE(door.IsHacked());
    EXPECT_EQ(turnedOff, 1);

    // Turned off early (level data, turn-off delay): the countdown still closes the door but
    // does not turn it off a second time.
    animator.ResetTrigger("Close");
    HackNow(door);
    // This call raises the count from 1 to 2. If the countdown turned the door off again when it
    // ran out, the last check would find 3.
    door.TurnOff();
    engine.RunSeconds(3.1f);
    EXPECT_TRUE(animator.IsTriggerSet("Close"));
    EXPECT_EQ(turnedOff, 2);

    // A duration past the int range keeps the door open, counting down from the largest int.
    auto& longDoor = Get<HackableDoor>("LongDoor");
    // The duration of 1e38 is a finite float but far beyond what an int can hold, so the
    // conversion has to be clamped before the countdown starts.
    Text& longLabel = Get<Text>("LongDoor/Counter");
    HackNow(longDoor);
    EXPECT_EQ(longLabel.GetText(), "2147483647");
    engine.RunSeconds(1.05f);
    // One tick takes exactly one off the clamped start value, which shows that the countdown runs
    // normally from there and does not wrap or close the door.
    EXPECT_EQ(longLabel.GetText(), "2147483646");
    EXPECT_TRUE(longDoor.IsHacked());
}

// Lit stands at the light's own position and Outside ten units away. That covers both ways a guard
// can be affected: being in the area when the hack succeeds, and entering it afterwards.
TEST_F(DeviceLevelTest, TheLightShortensTheSightOfGuardsInItsAreaOnlyWhileHacked) {
    auto& light = Get<HackableLight>("Light");
    ASSERT_FLOAT_EQ(Sight("Lit"), 7);
    // The collider is handed to OnEnter and OnExit directly, so Outside counts as entering or
    // leaving without being moved.
    Collider* outside = Find("Outside").GetComponent<Collider>();
    ASSERT_NE(outside, nullptr);

    // Not hacked: walking in and out changes nothing.
    light.OnEnter(outside);
    EXPECT_FLOAT_EQ(Sight("Outside"), 7);

    HackNow(light);
    // The test never reports Lit as entering after the hack, so the light itself has to apply the
    // short sight to guards already in its area.
    EXPECT_FLOAT_EQ(Sight("Lit"), 2);
    EXPECT_FLOAT_EQ(Sight("Outside"), 7);
    light.OnEnter(outside);
    EXPECT_FLOAT_EQ(Sight("Outside"), 2);
    light.OnExit(outside);
    EXPECT_FLOAT_EQ(Sight("Outside"), 7);

    // Lit has not left the area, so turning off must restore the sight of the guards still inside
    // and not wait for their exit.
    light.TurnOff();
    EXPECT_FALSE(light.IsHacked());
    EXPECT_FLOAT_EQ(Sight("Lit"), 7);
    light.OnEnter(outside);
    EXPECT_FLOAT_EQ(Sight("Outside"), 7);
}

// The car starts at (20, 0, 0) with CarEnd ten units ahead and a drive of one second. Wheel and
// smoke mark the drive: both are off in the scene, run with the hack and stop on arrival.
TEST_F(DeviceLevelTest, TheCarDrivesWithEaseInToTheMovingEndPointAndRunsGuardsOver) {
    auto& car = Get<HackableCar>("Car");
    auto& wheel = Get<Rotator>("Car/Wheel");
    auto& smoke = Get<ParticleSystem>("Car/Smoke");
    Entity& end = Find("CarEnd");
    HackNow(car);
    EXPECT_TRUE(wheel.IsEnabled());
    EXPECT_TRUE(smoke.IsPlaying());

    // At half time the eased distance is 0.5 * 0.5 * 10 = 2.5, where steady speed would give 5.
    // The car then does about 10 units a second, or 0.17 a frame, so the tolerance of 0.4 forgives
    // a frame or two but not a linear drive.
    engine.RunSeconds(0.5f);
    // Half the time, a quarter of the way (t squared).
    EXPECT_NEAR(WorldPosition("Car").z, 2.5f, 0.4f);
    // Moved in mid-drive to show that the end point is read as the car goes. A target stored at
    // the start would leave the car at (20, 0, 10).
    end.GetTransform().SetPosition({24, 0, 12});
    engine.RunSeconds(0.6f);
    ExpectNear(WorldPosition("Car"), {24, 0, 12});
    EXPECT_FALSE(wheel.IsEnabled());
    EXPECT_FALSE(smoke.IsPlaying());
    // Arriving does not turn the car off; unlike the smasher, it stays hacked.
    EXPECT_TRUE(car.IsHacked());

    // Only colliders carrying a guard are run over.
    car.HitEnemy(Find("Floor").GetComponent<Collider>());
    car.HitEnemy(Find("Outside").GetComponent<Collider>());
    EXPECT_TRUE(Get<Enemy>("Outside").IsDead());
    // Lit was never passed to HitEnemy, so its survival shows that a hit kills only the guard that
    // was touched.
    EXPECT_FALSE(Get<Enemy>("Lit").IsDead());
}

// With 0.5 s out, 1 s at the end and 0.5 s back, the cycle takes 2 s. The checks fall at about
// 0.25 s on the way out, 0.55 s just after the crash, 1.55 s as the return begins, and 2.15 s once
// the head is home.
TEST_F(DeviceLevelTest, TheSmasherGoesOutCrashesWaitsComesBackAndIsOfferedAgain) {
    auto& machine = Get<HackableSmashingMachine>("Smasher");
    Entity& zone = Find("Smasher/Head/Killer");
    // The start is the head's world position, (-20, 0, 20) plus its local height of 4, and not
    // that of the device.
    ExpectNear(machine.GetStartPos(), {-20, 4, 20});
    HackNow(machine);
    engine.RunSeconds(0.25f);
    EXPECT_TRUE(zone.IsActiveSelf());  // live on the way out
    // Halfway through the time a steady fall from 4 to 0 would be at height 2. Being above 2.5
    // means that the head starts slowly and speeds up.
    EXPECT_GT(WorldPosition("Smasher/Head").y, 2.5f);
    engine.RunSeconds(0.3f);
    ExpectNear(WorldPosition("Smasher/Head"), {-20, 0, 20});
    EXPECT_FALSE(zone.IsActiveSelf());  // dead from the crash
    engine.RunSeconds(1.0f);
    // The wait ended at 1.5 s, so the head is already moving back here, and the zone must stay off
    // on that leg as well.
    EXPECT_FALSE(zone.IsActiveSelf());
    EXPECT_TRUE(machine.IsHacked());
    engine.RunSeconds(0.6f);
    ExpectNear(WorldPosition("Smasher/Head"), {-20, 4, 20});
    EXPECT_TRUE(zone.IsActiveSelf());
    // The end of the cycle turns the machine off by itself, with no call from the test. That is
    // what makes it available for another hack.
    EXPECT_FALSE(machine.IsHacked());

    machine.HitEnemy(Find("Floor").GetComponent<Collider>());
    machine.HitEnemy(Find("Lit").GetComponent<Collider>());
    EXPECT_TRUE(Get<Enemy>("Lit").IsDead());
}

TEST_F(DeviceLevelTest, KillerTriggersKillGuardsInsideAndThePlayerFailsTheLevelOnce) {
    // An active zone kills the guard walking into it; the guards-only zone spares the player.
    ASSERT_TRUE(Find("Doomed").GetComponent<NavMeshAgent>()->Warp({25, 0, -25}));
    // Doomed started seven units from the zone's centre and was warped into it; the frames let the
    // trigger notice the new contact.
    engine.RunFrames(3);
    EXPECT_TRUE(Get<Enemy>("Doomed").IsDead());
    // The zone with a target skin puts it on the victim's ragdoll for good.
    SkinnedMeshRenderer* body = Get<Enemy>("Doomed").ragdollMeshRenderer.Get();
    // This local hides the fixture's rigidbody of the same name for the rest of the test. StandAt
    // is a member function and still moves the player's body.
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->GetEntity().GetComponent<SwitchSkins>(), nullptr);
    ASSERT_NE(body->GetMesh(), nullptr);
    EXPECT_EQ(body->GetMesh()->GetName(), "ScorchedBody");
    // GuardKiller's zone lists the same layers as Killer's zone, which does kill the player
    // further down. The sparing therefore comes from EnemyKillerTrigger and not from the layer
    // filter.
    StandAt({-6, 0.05f, 0});
    EXPECT_FALSE(player->IsDead());

    auto& killer = Get<HackableKillerTrigger>("Killer");
    // The scene leaves out isActive and marks neither child inactive, so the device itself must
    // have switched both the zone and the visual off at the start.
    EXPECT_FALSE(killer.IsActive());
    EXPECT_FALSE(Find("Killer/Zone").IsActiveSelf());
    EXPECT_FALSE(Find("Killer/Visual").IsActiveSelf());
    StandAt({6, 0.05f, 0});
    EXPECT_FALSE(player->IsDead());
    // Stepping out first means that the later death comes from entering an active zone, not from
    // standing in one as it is switched on.
    StandAt({0, 0.05f, 0});

    killer.Switch();
    EXPECT_TRUE(killer.IsActive());
    EXPECT_TRUE(Find("Killer/Visual").IsActiveSelf());
    killer.Switch();
    EXPECT_FALSE(killer.IsActive());
    // Two calls to Switch have brought the zone back to off, so Activate has real work to do here.
    killer.Activate();
    StandAt({6, 0.05f, 0});
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(LevelManager::Instance->IsLevelActive());

    // A late contact of the dead player neither kills nor fails again.
    killer.Triggered(Find("Player").GetComponent<Collider>());
    // The handler was called directly with the dead player's collider. The extra frames give a
    // delayed second failure time to arrive before the count is read.
    engine.RunFrames(2);
    EXPECT_EQ(fails, 1);
}

// The zone is live before the level is won and the player enters it afterwards, so only the
// finished level can be what protects the player.
TEST_F(DeviceLevelTest, AKillerTriggerSparesThePlayerOnceTheLevelIsWon) {
    Get<HackableKillerTrigger>("Killer").Activate();
    ProgressManager::CompleteCurrentLevel();
    StandAt({6, 0.05f, 0});
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(fails, 0);
    // The win has stored 2 as the level number and the zone must leave that alone. The default of
    // -1 tells a missing key apart from a stored value.
    EXPECT_EQ(Prefs::GetInt(ProgressManager::LevelNumberKey, -1), 2);
}

TEST_F(DeviceLevelTest, TheEnemyKillerTriggerKillsAGuardWalkingIn) {
    auto& zone = Get<EnemyKillerTrigger>("GuardKiller");
    // The floor's collider carries no guard, so the handler has to ignore it and go on working for
    // the next contact.
    zone.OnEnemyEnter(Find("Floor").GetComponent<Collider>());
    zone.OnEnemyEnter(Find("Outside").GetComponent<Collider>());
    EXPECT_TRUE(Get<Enemy>("Outside").IsDead());
}

// Each device hooks its handler to a CustomTrigger on another entity, so disabling the device has
// to unhook it there, or the zone would go on calling a disabled device.
TEST_F(DeviceLevelTest, KillZonesListenOnlyWhileTheirDeviceIsEnabled) {
    const std::pair<Component*, const char*> devices[] = {
        {&Get<HackableCar>("Car"), "Car/Killer"},
        {&Get<HackableSmashingMachine>("Smasher"), "Smasher/Head/Killer"},
        {&Get<HackableKillerTrigger>("Killer"), "Killer/Zone"},
        {&Get<EnemyKillerTrigger>("GuardKiller"), "GuardKiller/Zone"},
    };
    for (const auto& [device, zonePath] : devices) {
        SCOPED_TRACE(zonePath);
        auto& zone = Get<CustomTrigger>(zonePath);
        // Counts are compared with this starting value instead of a fixed number, so other
        // listeners on the same zone do not disturb the test.
        const int listening = zone.OnEnter.GetListenerCount();
        device->SetEnabled(false);
        EXPECT_EQ(zone.OnEnter.GetListenerCount(), listening - 1);
        // Enabled again, twice over: one listener, not one per enable.
        device->SetEnabled(true);
        device->SetEnabled(false);
        device->SetEnabled(true);
        EXPECT_EQ(zone.OnEnter.GetListenerCount(), listening);
    }
}

// The shipped device templates, as a level designer places them.
const char* kTemplateLevel = R"({"entities": [
  {"name": "Level", "components": [{"type": "LevelManager", "winTrigger": {"ref": "WinArea"}}]},
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [80, 1, 80],
   "components": [{"type": "BoxCollider"}]},
  {"name": "Navigation", "components": [{"type": "NavMeshBaker"}]},
  {"template": "templates/WinArea", "name": "WinArea", "position": [35, 0, 35]},
  {"template": "templates/Player", "name": "Player"},
  {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
  {"template": "templates/HackingPanels", "name": "HackingPanels"},
  {"name": "Managers", "components": [{"type": "AnalyticsReporter"}]},
  {"template": "templates/HackableDoor", "name": "Door", "position": [0, 0, 10],
   "set": {"HackableDoor.hackingTime": 0,
           "HackableDoor.OnHack": [{"target": "Killer", "component": "HackableKillerTrigger",
                                     "call": "Activate"}]}},
  {"template": "templates/HackableLight", "name": "Light", "position": [-20, 0, -20],
   "set": {"HackableLight.hackingTime": 0}},
  {"template": "templates/Guard", "name": "Lit", "position": [-20, 0, -20],
   "set": {"Enemy.normalFOV": 7, "Enemy.shortFOV": 2}},
  {"template": "templates/KillerTrigger", "name": "Killer", "position": [6, 0, 0]},
  {"template": "templates/EnemyKillerTrigger", "name": "GuardKiller", "position": [20, 0, 20]},
  {"template": "templates/Guard", "name": "Doomed", "position": [20, 0, 26]},
  {"template": "templates/HackableCar", "name": "Car", "position": [-25, 0, 10],
   "set": {"HackableCar.hackingTime": 0}},
  {"template": "templates/HackableSmashingMachine", "name": "Smasher", "position": [25, 0, -10],
   "set": {"HackableSmashingMachine.hackingTime": 0}}
]})";

// Same setup as above but with the shipped templates, so child names and timings come from the
// templates and not from the JSON here.
class TemplateLevelTest : public HackableDevicesTest {
protected:
    TemplateLevelTest() { StartDeviceLevel(kTemplateLevel); }
};

// Runs the devices together in one level, linked by scene data: the door's OnHack entry calls
// Activate on Killer. The steps depend on each other, as the last one relies on the zone the door
// switched on.
TEST_F(TemplateLevelTest, TheShippedDevicesWorkAsPlaced) {
    auto& door = Get<HackableDoor>("Door");
    auto& killer = Get<HackableKillerTrigger>("Killer");
    EXPECT_FALSE(Find("Killer/Zone").IsActiveSelf());
    EXPECT_FALSE(Find("Killer/Visual").IsActiveSelf());

    // The door's range offers the hack; hacked, it switches the killer trigger on.
    StandAt({0, 0.05f, 9});
    ASSERT_NE(door.GetHackingUIPanel(), nullptr);
    // Pressing the button on the offered panel takes the player's route into the hack, unlike
    // HackNow. With a hacking time of 0 it is finished when the call returns.
    door.GetHackingUIPanel()->HackButtonPressed();
    EXPECT_TRUE(door.IsHacked());
    EXPECT_TRUE(killer.IsActive());
    EXPECT_TRUE(Find("Killer/Visual").IsActiveSelf());

    HackNow(Get<HackableLight>("Light"));
    EXPECT_FLOAT_EQ(Sight("Lit"), 2);

    ASSERT_TRUE(Find("Doomed").GetComponent<NavMeshAgent>()->Warp({20, 0, 20}));
    engine.RunFrames(3);
    EXPECT_TRUE(Get<Enemy>("Doomed").IsDead());

    HackNow(Get<HackableCar>("Car"));
    auto& machine = Get<HackableSmashingMachine>("Smasher");
    HackNow(machine);
    // Car and smasher started together, so one wait serves both. By now the car's body has reached
    // its end ten units ahead, from z 10 to 20, and the smasher's zone is off after the crash.
    engine.RunSeconds(1.6f);
    ExpectNear(WorldPosition("Car/Body"), {-25, 0, 20});
    EXPECT_FALSE(Find("Smasher/Smasher/Killer").IsActiveSelf());
    engine.RunSeconds(1.2f);
    EXPECT_FALSE(machine.IsHacked());
    // The head is back four units above the point where the machine was placed.
    ExpectNear(WorldPosition("Smasher/Smasher"), {25, 4, -10});

    // Comes last because the player's death fails the level.
    StandAt({6, 0.05f, 0});
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(fails, 1);
}

}  // namespace
}  // namespace nw::test
