#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/guards/GameGuardsTypes.h"
#include "game/guards/Turret.h"
#include "game/level/Character.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// A turret at the origin whose target volume (a 6 x 2 x 6 trigger box, inactive until the
// seeker is switched on) accepts layer 9, its cone beside it, and two characters on layer 9
// standing far away on kinematic bodies, which the test walks into the volume.
const char* kTurretScene = R"({"entities": [
  {"name": "Turret", "components": [
    {"type": "Turret", "targetsSeekerTrigger": {"ref": "Turret/Seeker"},
     "targetsSeekerFoV": {"ref": "Turret/Cone"}, "head": {"ref": "Turret/Head"},
     "recoilPower": 0.1, "seekingType": "SEEKING"}],
   "children": [
    {"name": "Head", "position": [0, 1, 0]},
    {"name": "Seeker", "active": false, "layer": 12, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 6], "center": [0, 1, 0]},
      {"type": "CustomTrigger", "layers": [9]}]},
    {"name": "Cone", "active": false, "position": [0, 1, 0], "components": [
      {"type": "ZFieldOfView", "detectables": [9]}, {"type": "MeshFilter"}]}]},
  {"name": "Guard A", "layer": 9, "position": [20, 0.5, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "SphereCollider", "radius": 0.3}, {"type": "Character"}]},
  {"name": "Guard B", "layer": 9, "position": [-20, 0.5, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "SphereCollider", "radius": 0.3}, {"type": "Character"}]}
]})";

class TurretTest : public ::testing::Test {
protected:
    TurretTest() {
        RegisterGameGuardsTypes();
        InstallPhysics(engine.Get());
    }
    ~TurretTest() override { Trace::Close(); }

    void Load(const std::string& seeking = "Trigger") {
        std::string scene = kTurretScene;
        scene.replace(scene.find("SEEKING"), 7, seeking);
        engine.LoadScene(scene);
        engine.RunFrames(1);
    }
    Entity& Find(const std::string& path) { return *engine.Get().GetActiveScene().Find(path); }
    Turret& GetTurret() { return *Find("Turret").GetComponent<Turret>(); }
    Character& GetGuard(const std::string& name) { return *Find(name).GetComponent<Character>(); }
    void Walk(const std::string& name, const Vector3& p) {
        Find(name).GetTransform().SetPosition(p);
        engine.RunFrames(2);
    }
    // Runs frames one by one until the target list has n entries; returns the frames run.
    int RunUntilTargets(std::size_t n, int limit) {
        for (int i = 1; i <= limit; ++i) {
            engine.RunFrames(1);
            if (GetTurret().GetTargetsInTrigger().size() == n) return i;
        }
        return -1;
    }
    // Activates the turret and runs until it is ready; false when it never gets there.
    bool WarmUp() {
        GetTurret().Activate();
        for (int i = 0; i < 200 && !GetTurret().IsReadyToShoot(); ++i) engine.RunFrames(1);
        return GetTurret().IsReadyToShoot();
    }

    LogCapture log;
    TestEngine engine;
};

TEST_F(TurretTest, ActivateAndDeactivateWalkTheStatesAndSwitchTheSeeker) {
    using S = Turret::State;
    struct Step {
        bool activate;
        S state;
        bool volumeShown;
    };
    const Step steps[] = {
        {true, S::Friendly, true},   {true, S::Hostile, true},    {true, S::Hostile, true},
        {false, S::Deactive, false}, {false, S::Deactive, false}, {true, S::Friendly, true},
    };
    Load();
    Turret& turret = GetTurret();
    EXPECT_EQ(turret.curState, S::Deactive);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].activate ? turret.Activate() : turret.Deactivate();
        EXPECT_EQ(turret.curState, steps[i].state);
        EXPECT_EQ(Find("Turret/Seeker").IsActiveSelf(), steps[i].volumeShown);
        EXPECT_FALSE(Find("Turret/Cone").IsActiveSelf());
    }
}

TEST_F(TurretTest, ReadyAfterTheWarmUpAndAgainOnlyAfterANewOne) {
    Load();
    Turret& turret = GetTurret();
    const float start = Time::GetTime();
    turret.Activate();
    engine.RunSeconds(1.9f);
    EXPECT_FALSE(turret.IsReadyToShoot());
    engine.RunSeconds(0.15f);
    EXPECT_TRUE(turret.IsReadyToShoot());
    EXPECT_NEAR(Time::GetTime() - start, 2.0f, 0.1f);

    // A second Activate neither restarts nor needs the warm-up.
    turret.Activate();
    EXPECT_TRUE(turret.IsReadyToShoot());

    // Switched off during a warm-up, the turret stays unready; a new Activate warms it up.
    turret.Deactivate();
    EXPECT_FALSE(turret.IsReadyToShoot());
    turret.Activate();
    engine.RunSeconds(1.0f);
    turret.Deactivate();
    engine.RunSeconds(2.0f);
    EXPECT_FALSE(turret.IsReadyToShoot());
    turret.Activate();
    engine.RunSeconds(2.05f);
    EXPECT_TRUE(turret.IsReadyToShoot());
}

TEST_F(TurretTest, ChecksElevenFramesAfterReadinessThenEveryCooldownPlusElevenFrames) {
    Load();
    const std::string trace = engine.GetAssets().GetPath() + "/trace.jsonl";
    ASSERT_TRUE(Trace::Open(trace));
    Turret& turret = GetTurret();
    turret.Activate();
    engine.RunFrames(2);
    // A walks in and out again (it stays a target), then B walks in.
    Walk("Guard A", {2, 0.5f, 0});
    Walk("Guard A", {20, 0.5f, 0});
    Walk("Guard B", {-2, 0.5f, 0});
    ASSERT_EQ(turret.GetTargetsInTrigger().size(), 2u);
    EXPECT_EQ(turret.GetTargetsInTrigger()[0].Get(), &GetGuard("Guard A"));

    for (int i = 0; i < 200 && !turret.IsReadyToShoot(); ++i) engine.RunFrames(1);
    ASSERT_TRUE(turret.IsReadyToShoot());
    EXPECT_EQ(RunUntilTargets(1, 30), 11);
    const float firstCheck = Time::GetTime();
    EXPECT_FALSE(GetGuard("Guard A").IsDead());
    engine.RunSeconds(0.52f);
    EXPECT_TRUE(GetGuard("Guard A").IsDead());
    EXPECT_FALSE(GetGuard("Guard B").IsDead());
    // The head ended on A.
    const Transform& head = Find("Turret/Head").GetTransform();
    const Vector3 toA = Find("Guard A").GetTransform().GetPosition() - Vector3(0, 1, 0);
    EXPECT_LT(AngleBetween(head.GetForward(), toA), 1.0f);

    ASSERT_GT(RunUntilTargets(0, 120), 0);
    const float gap = Time::GetTime() - firstCheck;
    // The cool-down ends in the 60th or 61st frame (float noise on the strict comparison);
    // the ten counted frames follow, and the check comes in the frame after them.
    const float frame = 1.0f / 60.0f;
    EXPECT_GT(gap, turret.shotCooldown + 9.5f * frame);
    EXPECT_LT(gap, turret.shotCooldown + 11.5f * frame);
    engine.RunSeconds(0.6f);
    EXPECT_TRUE(GetGuard("Guard B").IsDead());

    Trace::Close();
    std::ifstream in(trace);
    std::vector<std::string> shots;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"turret_shot\"") != std::string::npos) shots.push_back(line);
    }
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[0].find(R"("turret":"Turret","target":"Guard A")"), std::string::npos)
        << shots[0];
    EXPECT_NE(shots[1].find(R"("target":"Guard B")"), std::string::npos) << shots[1];
}

TEST_F(TurretTest, DeactivatedWhileAimingItDoesNotShoot) {
    Load();
    Turret& turret = GetTurret();
    ASSERT_TRUE(WarmUp());
    Walk("Guard A", {2, 0.5f, 0});
    ASSERT_GT(RunUntilTargets(0, 30), 0);
    turret.Deactivate();
    engine.RunSeconds(1.0f);
    EXPECT_FALSE(GetGuard("Guard A").IsDead());
}

TEST_F(TurretTest, RotatingFoVShowsTheConeAndNeverShoots) {
    Load("RotatingFoV");
    Turret& turret = GetTurret();
    turret.Activate();
    EXPECT_TRUE(Find("Turret/Cone").IsActiveSelf());
    EXPECT_FALSE(Find("Turret/Seeker").IsActiveSelf());
    // Even a target handed over directly is never checked in this mode.
    turret.OnTargetEntered(Find("Guard A").GetComponent<Collider>());
    ASSERT_EQ(turret.GetTargetsInTrigger().size(), 1u);
    engine.RunSeconds(4.0f);
    EXPECT_TRUE(turret.IsReadyToShoot());
    EXPECT_EQ(turret.GetFramesPassedSinceTargetCheck(), 0);
    EXPECT_EQ(turret.GetTargetsInTrigger().size(), 1u);
    EXPECT_FALSE(GetGuard("Guard A").IsDead());
}

}  // namespace
}  // namespace nw::test
