#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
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
namespace {

// A victim that records how the blast reached it, then dies as any character does.
class DummyCharacter : public Character {
public:
    void Die(const Transform& killer, const std::string& killerID, float explosionForce,
             float explosionRadius, float upwardModifier) override {
        killedBy = killerID;
        killerPosition = killer.GetPosition();
        force = explosionForce;
        radius = explosionRadius;
        upward = upwardModifier;
        Character::Die(killer, killerID, explosionForce, explosionRadius, upwardModifier);
    }
    std::string killedBy;
    Vector3 killerPosition{0};
    float force = 0;
    float radius = 0;
    float upward = 0;
};

// Two vehicles parked ahead of the player: "Car" (fully wired, its body turned to face +x, the
// blast centre at (0, 0.5, 8) with a kill radius of 4 over layers 8 and 9) and "Van" (its
// range around (8, 0, 8)); "Orphan" has no hackable. Around the car's blast: dummies of layer
// 9 inside ("Near") and just outside ("Outside") the radius, one of layer 10 inside
// ("OtherLayer"), a guard inside, and an "Intruder" of layer 9 parked far away that the tests
// push into the car's hit zone.
const char* kVehicleLevel = R"({"entities": [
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
const char* kTemplateLevel = R"({"entities": [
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
    RemoteControlledObjectTest() {
        RegisterGameGuardsTypes();
        RegisterHackableDeviceTypes();
        RegisterType<DummyCharacter, Character>("DummyCharacter");
        InstallNavigation(engine.Get());
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(__FILE__).parent_path() / "../../../assets/resources";
        fs::copy(shipped / "audio", fs::path(engine.GetAssets().GetPath()) / "resources/audio",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ~RemoteControlledObjectTest() override {
        ProgressManager::OnLevelFailed.RemoveListener(failedToken);
    }

    // Boots into the level whose scene is sceneJson, the player floating still at the origin.
    void StartVehicleLevel(const char* sceneJson) {
        failedToken = ProgressManager::OnLevelFailed.AddListener([this] { ++fails; });
        BootLevel(sceneJson);
        player->OnRemoteObjectReleased.AddListener([this] { ++releases; });
    }
    void StandAt(const Vector3& p) {
        body->MovePosition(p);
        body->SetVelocity(Vector3(0));
        engine.RunFrames(3);
    }
    void Stick(float x, float y) { player->GetJoystick()->OnValueChange.Invoke({x, y, 0}); }
    Entity* CameraTarget() { return CameraFollow::Instance->targetToFollow.Get(); }
    static std::string ClipName(const AudioSource& source) {
        return source.GetClip() ? source.GetClip()->GetName() : "";
    }
    // A sound-effects source is playing the clip called name.
    static bool EffectPlaying(const std::string& name) {
        for (const Ref<VelnoAudioSource>& unit : SFXPlayer::GetAudioSourcePool().GetTakenUnits()) {
            AudioSource* s = unit ? unit->GetAudioSource() : nullptr;
            if (s && s->IsPlaying() && ClipName(*s) == name) return true;
        }
        return false;
    }
    // Runs frames until done() holds or seconds have passed; returns done().
    template <class F>
    bool RunUntil(F done, float seconds) {
        const float end = Time::GetTime() + seconds;
        while (!done() && Time::GetTime() < end) engine.RunFrames(1);
        return done();
    }

    LogCapture log;
    int fails = 0;
    int releases = 0;
    ListenerToken failedToken;
};

class VehicleLevelTest : public RemoteControlledObjectTest {
protected:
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
        Get<HackableDynamic>("Car").Hack();
        ASSERT_TRUE(car->canMove);
    }
    // Pushes the intruder into the car's hit zone and lets the physics report it.
    void PushIntruderIntoCar() {
        Get<Rigidbody>("Intruder").MovePosition({0, 0, 8.9f});
        engine.RunFrames(2);
    }
    // Yaw of the car body in degrees from +z toward +x.
    float CarYaw() {
        const Vector3 f = Find("Car/Body").GetTransform().GetForward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    RemoteControlledObject* car = nullptr;
    RemoteControlledObject* van = nullptr;
    Rigidbody* carBody = nullptr;
    AudioSource* engineSource = nullptr;
    Rotator* wheel = nullptr;
};

TEST_F(VehicleLevelTest, TakingOverStopsThePlayerWithdrawsOtherOffersAndReleaseReOffers) {
    StandAt({6.5f, 0.05f, 8});
    Hackable& vanHack = Get<HackableDynamic>("Van");
    ASSERT_NE(vanHack.GetHackingUIPanel(), nullptr);
    ASSERT_EQ(CameraTarget(), &Find("Player"));

    TakeOverCar();
    EXPECT_FALSE(player->GetCanMove());
    EXPECT_EQ(CameraTarget(), &Find("Car/Body"));
    EXPECT_EQ(vanHack.GetHackingUIPanel(), nullptr);
    EXPECT_FALSE(van->canMove);

    // The stick now drives the car, not the player.
    const Vector3 playerAt = Find("Player").GetTransform().GetPosition();
    Stick(0, 1);
    engine.RunSeconds(0.3f);
    EXPECT_GT(Find("Car/Body").GetTransform().GetPosition().z, 8.3f);
    EXPECT_NEAR(glm::distance(Find("Player").GetTransform().GetPosition(), playerAt), 0, 1e-3f);
    Stick(0, 0);

    player->ControlPlayer();
    EXPECT_TRUE(player->GetCanMove());
    EXPECT_EQ(CameraTarget(), &Find("Player"));
    EXPECT_NE(vanHack.GetHackingUIPanel(), nullptr);
    // The hacked car is not offered again.
    EXPECT_EQ(Get<HackableDynamic>("Car").GetHackingUIPanel(), nullptr);

    // A vehicle without a hackable said so once, and hears the hand-over harmlessly.
    int orphanErrors = 0;
    for (const std::string& line : log.GetLines()) {
        if (line.find("Hackable Null Reference!, please reference the hackable script for this "
                      "object") != std::string::npos) {
            ++orphanErrors;
        }
    }
    EXPECT_EQ(orphanErrors, 1);
}

TEST_F(VehicleLevelTest, TheStickSetsThePlanarVelocityEachPhysicsStepAndTurnsTheBody) {
    // Parked, the stick is stored but not used.
    Stick(0.6f, 0.8f);
    engine.RunFrames(3);
    EXPECT_NEAR(glm::length(carBody->GetVelocity()), 0, 1e-4f);
    EXPECT_NEAR(CarYaw(), 90, 0.01f);

    TakeOverCar();
    carBody->SetVelocity({0, 5, 0});
    Stick(0.6f, 0.8f);
    const float yawBefore = CarYaw();
    engine.RunFrames(1);
    const float t = 15 * Time::GetDeltaTime();
    // One frame turns the body by rotationSpeed * frame time of the way to the stick.
    const float target = glm::degrees(std::atan2(0.6f, 0.8f));
    EXPECT_NEAR(CarYaw(), yawBefore + (target - yawBefore) * t, 0.2f);
    engine.RunFrames(2);
    // Stick y drives world z; the vertical velocity is always zeroed.
    const Vector3 v = carBody->GetVelocity();
    const float step = Time::GetFixedDeltaTime();
    EXPECT_NEAR(v.x, 0.6f * 100 * step, 1e-3f);
    EXPECT_NEAR(v.y, 0, 1e-3f);
    EXPECT_NEAR(v.z, 0.8f * 100 * step, 1e-3f);
}

TEST_F(VehicleLevelTest, AStickWithin001OfCentreNeitherTurnsNorStartsTheEngine) {
    TakeOverCar();
    struct Case {
        float x, y;
        bool moving;
    };
    const std::vector<Case> cases = {
        {0, 0, false},      {0, 0.011f, true},       {0.01f, -0.01f, false},
        {-0.011f, 0, true}, {-0.005f, 0.01f, false},
    };
    bool engineRan = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick (" << c.x << ", " << c.y << ")");
        const float yawBefore = CarYaw();
        Stick(c.x, c.y);
        engine.RunFrames(1);
        EXPECT_EQ(car->IsMoving(), c.moving);
        EXPECT_EQ(car->carEngineState, c.moving ? 1 : 0);
        EXPECT_EQ(std::abs(CarYaw() - yawBefore) > 0.01f, c.moving);
        EXPECT_EQ(wheel->IsEnabled(), c.moving);
        // Leaving the centre plays the start clip; coming back after a run plays the stop clip.
        const std::string expected = c.moving ? "engine_start" : engineRan ? "engine_stop" : "";
        EXPECT_EQ(ClipName(*engineSource), expected);
        engineRan = engineRan || c.moving;
    }
}

TEST_F(VehicleLevelTest, TheEnginePlaysStartThenLoopThenStopWithTheWheels) {
    TakeOverCar();
    Stick(0, -1);  // away from the guard
    engine.RunFrames(1);
    EXPECT_EQ(ClipName(*engineSource), "engine_start");
    EXPECT_FALSE(engineSource->IsLooping());
    EXPECT_TRUE(engineSource->IsPlaying());
    EXPECT_TRUE(wheel->IsEnabled());

    // The loop follows once the start clip has ended, and keeps playing.
    engine.RunSeconds(0.5f);
    EXPECT_EQ(ClipName(*engineSource), "engine_start");
    engine.RunSeconds(0.2f);
    EXPECT_EQ(ClipName(*engineSource), "engine_loop");
    EXPECT_TRUE(engineSource->IsLooping());
    engine.RunSeconds(1.5f);
    EXPECT_EQ(ClipName(*engineSource), "engine_loop");
    EXPECT_TRUE(engineSource->IsPlaying());

    Stick(0, 0);
    engine.RunFrames(1);
    EXPECT_EQ(ClipName(*engineSource), "engine_stop");
    EXPECT_FALSE(engineSource->IsLooping());
    EXPECT_TRUE(engineSource->IsPlaying());
    EXPECT_FALSE(wheel->IsEnabled());
    engine.RunSeconds(1.0f);
    EXPECT_EQ(ClipName(*engineSource), "engine_stop");

    Stick(0, -1);
    engine.RunFrames(1);
    EXPECT_EQ(ClipName(*engineSource), "engine_start");
}

TEST_F(VehicleLevelTest, TheCameraDistanceMapsTheDistanceToThePointLinearlyAndClamps) {
    StandAt({20, 0.05f, 0});  // out of the car's way
    TakeOverCar();
    struct Case {
        float carDistance, cameraDistance;
    };
    // carDistanceRange 2..12 onto camDistanceRange 20..30.
    for (const Case& c :
         std::vector<Case>{{2, 20}, {12, 30}, {7, 25}, {4.5f, 22.5f}, {0.5f, 20}, {40, 30}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.carDistance);
        carBody->MovePosition({0, 0, 8 - c.carDistance});
        engine.RunFrames(1);
        EXPECT_NEAR(CameraFollow::Instance->GetDistance(), c.cameraDistance, 1e-3f);
    }

    // An empty range cannot be mapped: one error, and the camera stays at the near end.
    log.Clear();
    car->carDistanceRange = FloatRange(5, 5);
    engine.RunFrames(3);
    EXPECT_NEAR(CameraFollow::Instance->GetDistance(), 20, 1e-3f);
    int errors = 0;
    for (const std::string& line : log.GetLines()) {
        if (line.find("carDistanceRange") != std::string::npos) ++errors;
    }
    EXPECT_EQ(errors, 1);
}

TEST_F(VehicleLevelTest, AHitBlowsUpTheCarKillsCharactersInRangeAndReturnsControlAfter205s) {
    const std::string trace = OpenTrace();
    StandAt({2.5f, 0.05f, 5.5f});  // within the blast, but never a victim
    // Parked, the car ignores its hit zone.
    PushIntruderIntoCar();
    EXPECT_FALSE(car->IsExploded());
    Get<Rigidbody>("Intruder").MovePosition({0, 0, -20});
    engine.RunFrames(2);

    TakeOverCar();
    engine.RunFrames(1);
    Rigidbody& hood = Get<Rigidbody>("Car/Body/Hood");
    const Vector3 hoodStart = hood.GetPosition();
    EXPECT_NEAR(CameraFollow::Instance->GetDistance(), 20, 1e-3f);
    Get<Rigidbody>("Intruder").MovePosition({0, 0, 8.9f});
    ASSERT_TRUE(RunUntil([&] { return car->IsExploded(); }, 0.2f));
    const float hitTime = Time::GetTime();

    EXPECT_FALSE(Find("Car/Body/TNT").IsActiveSelf());
    EXPECT_FALSE(engineSource->IsPlaying());
    EXPECT_TRUE(Get<ParticleSystem>("Car/Body/Fx").IsPlaying());
    EXPECT_TRUE(EffectPlaying("explosion"));
    EXPECT_FALSE(car->canMove);
    EXPECT_FALSE(Get<Collider>("Car/Body").IsEnabled());
    EXPECT_TRUE(carBody->IsKinematic());

    // Within the radius and on the layers: dies, by the car's name, with the car's blast.
    struct Victim {
        const char* name;
        bool dies;
    };
    for (const Victim& v :
         std::vector<Victim>{{"Near", true}, {"Outside", false}, {"OtherLayer", false}}) {
        SCOPED_TRACE(v.name);
        auto& dummy = Get<DummyCharacter>(v.name);
        EXPECT_EQ(dummy.IsDead(), v.dies);
        if (!v.dies) continue;
        EXPECT_EQ(dummy.killedBy, "Car");
        EXPECT_NEAR(glm::distance(dummy.killerPosition, Vector3(0, 0.5f, 8)), 0, 0.05f);
        EXPECT_FLOAT_EQ(dummy.force, 30);
        EXPECT_FLOAT_EQ(dummy.radius, 4);
        EXPECT_FLOAT_EQ(dummy.upward, 0.25f);
    }
    EXPECT_TRUE(Get<Enemy>("Guard").IsDead());
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(fails, 0);
    EXPECT_TRUE(LevelManager::Instance->IsLevelActive());

    // The parts turn dynamic, get their colliders and fly.
    for (const char* part : {"Car/Body/Hood", "Car/Body/Wheel"}) {
        SCOPED_TRACE(part);
        EXPECT_FALSE(Get<Rigidbody>(part).IsKinematic());
        EXPECT_TRUE(Get<Collider>(part).IsEnabled());
    }
    EXPECT_FALSE(wheel->IsEnabled());

    // A second hit while the pieces fly does nothing.
    Get<ParticleSystem>("Car/Body/Fx").Stop();
    car->OnTargetHit(&Get<Collider>("Intruder"));
    EXPECT_FALSE(Get<ParticleSystem>("Car/Body/Fx").IsPlaying());

    engine.RunSeconds(0.7f);
    EXPECT_GT(glm::distance(hood.GetPosition(), hoodStart), 0.3f);
    // The camera eased back to its usual distance.
    EXPECT_NEAR(CameraFollow::Instance->GetDistance(), CameraFollow::Instance->normalDistance,
                1e-3f);

    // Control comes back 2.05 s after the hit, not earlier, and only once.
    EXPECT_FALSE(player->GetCanMove());
    ASSERT_TRUE(RunUntil([&] { return player->GetCanMove(); }, 2.0f));
    EXPECT_GE(Time::GetTime() - hitTime, 2.05f - 1e-4f);
    EXPECT_LT(Time::GetTime() - hitTime, 2.05f + 2 * Time::GetDeltaTime());
    EXPECT_EQ(CameraTarget(), &Find("Player"));
    engine.RunSeconds(1.0f);
    EXPECT_EQ(releases, 1);

    const std::vector<std::string> deaths = TraceLines(trace, "character_died");
    ASSERT_EQ(deaths.size(), 2u);
    for (const std::string& line : deaths)
        EXPECT_NE(line.find("\"killer\":\"Car\""), std::string::npos);
}

TEST_F(VehicleLevelTest, AfterTheWinAHitSetsNothingOffAndHandsNothingBack) {
    TakeOverCar();
    engine.RunFrames(1);
    ProgressManager::CompleteCurrentLevel();
    PushIntruderIntoCar();
    EXPECT_FALSE(car->IsExploded());
    EXPECT_FALSE(Get<Enemy>("Guard").IsDead());
    engine.RunSeconds(2.5f);
    EXPECT_FALSE(player->GetCanMove());
    EXPECT_EQ(releases, 0);
}

TEST_F(VehicleLevelTest, DisableMovingStopsTheCarForGoodWithoutHandingBack) {
    TakeOverCar();
    Stick(0, 1);
    engine.RunSeconds(0.2f);
    ASSERT_TRUE(car->IsMoving());
    ASSERT_TRUE(engineSource->IsPlaying());

    car->DisableMoving();
    EXPECT_FALSE(car->canMove);
    EXPECT_FALSE(car->IsMoving());
    EXPECT_FALSE(wheel->IsEnabled());
    EXPECT_TRUE(carBody->IsKinematic());
    EXPECT_FALSE(engineSource->IsPlaying());

    const Vector3 stoppedAt = carBody->GetPosition();
    engine.RunSeconds(0.5f);
    EXPECT_NEAR(glm::distance(carBody->GetPosition(), stoppedAt), 0, 1e-4f);
    EXPECT_FALSE(player->GetCanMove());
    EXPECT_EQ(CameraTarget(), &Find("Car/Body"));
    EXPECT_EQ(releases, 0);

    // Stopped for good: a later take-over is refused, and a hit no longer sets it off.
    car->ControlObject();
    EXPECT_FALSE(car->canMove);
    PushIntruderIntoCar();
    EXPECT_FALSE(car->IsExploded());
}

class RemoteCarTemplateTest : public RemoteControlledObjectTest {
protected:
    RemoteCarTemplateTest() { StartVehicleLevel(kTemplateLevel); }
};

TEST_F(RemoteCarTemplateTest, TheShippedCarIsHackedDrivenIntoAGuardAndBlowsUp) {
    const std::string trace = OpenTrace();
    auto& rc = Get<RemoteControlledObject>("RC");
    auto& hack = Get<HackableDynamic>("RC");
    StandAt({1.6f, 0.05f, 4.5f});
    ASSERT_NE(hack.GetHackingUIPanel(), nullptr);
    hack.GetHackingUIPanel()->HackButtonPressed();
    engine.RunSeconds(hack.GetHackingTime() + 0.1f);
    ASSERT_TRUE(hack.IsHacked());
    EXPECT_TRUE(rc.canMove);
    EXPECT_FALSE(player->GetCanMove());
    EXPECT_EQ(CameraTarget(), &Find("RC/Body"));

    Stick(0, 1);
    engine.RunFrames(2);
    EXPECT_EQ(ClipName(Get<AudioSource>("RC/Body")), "engine_start");
    EXPECT_TRUE(Get<Rotator>("RC/Body/WheelFL").IsEnabled());
    ASSERT_TRUE(RunUntil([&] { return rc.IsExploded(); }, 3.0f));
    EXPECT_GT(Find("RC/Body").GetTransform().GetPosition().z, 10);
    EXPECT_TRUE(Get<Enemy>("Target").IsDead());
    EXPECT_FALSE(Find("RC/Body/TNT").IsActiveSelf());
    EXPECT_FALSE(Get<Rigidbody>("RC/Body/Cabin").IsKinematic());
    EXPECT_EQ(fails, 0);

    engine.RunSeconds(2.1f);
    EXPECT_TRUE(player->GetCanMove());
    EXPECT_EQ(CameraTarget(), &Find("Player"));
    const std::vector<std::string> deaths = TraceLines(trace, "character_died");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_NE(deaths[0].find("\"killer\":\"RC\""), std::string::npos);
    for (const std::string& line : log.GetLines()) {
        EXPECT_EQ(line.find("RemoteControlledObject"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace nw::test
