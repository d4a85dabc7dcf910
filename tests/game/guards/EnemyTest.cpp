#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/guards/Distraction.h"
#include "game/guards/DistractionObserver.h"
#include "game/guards/Enemy.h"
#include "game/guards/GameGuardsTypes.h"
#include "game/guards/ZFieldOfView.h"
#include "kit/audio/KitAudioStartup.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/level/LevelFixture.h"

namespace nw::test {
namespace {

// A level of the shipped templates on a 60 x 60 floor with a navigation mesh: the level manager
// with its bomb, the player (placed by the test) and whatever guards, patrols and distractions a
// test adds. Sound effects are on, so the shot is heard (as sound 0).
class EnemyTest : public LevelFixture {
protected:
    EnemyTest() {
        RegisterGameGuardsTypes();
        RegisterKitAudioStartup();
        SFXPlayer::ResetForTesting();
        InstallAudio(engine.Get());
        InstallNavigation(engine.Get());
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(__FILE__).parent_path() / "../../../assets/resources";
        fs::copy(shipped / "audio", fs::path(engine.GetAssets().GetPath()) / "resources/audio",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WriteModule("SFX", R"({"type": "SFXPlayerSettings", "Enabled": true})");
    }
    ~EnemyTest() override {
        Time::SetTimeScale(1);
        SFXPlayer::ResetForTesting();
    }

    // Boots into a level with the player at playerAt and the extra entities (JSON list items).
    void StartGuardLevel(const std::string& playerAt, const std::string& entities) {
        WriteModule("Progress",
                    R"({"type": "ProgressManagerSettings", "AutoLoadAtSplash": false})");
        engine.WriteBuildList({"Splash", "Level1"});
        engine.WriteScene("Splash", R"({"entities": []})");
        engine.WriteScene("Level1", std::string(R"({"entities": [
          {"name": "Level", "components": [{"type": "LevelManager",
            "winTrigger": {"ref": "WinArea"}, "bomb": {"ref": "Bomb"}}]},
          {"name": "Bomb", "components": [{"type": "Bomb"}]},
          {"name": "Floor", "position": [0, -0.5, 0], "scale": [60, 1, 60],
           "components": [{"type": "BoxCollider"}]},
          {"name": "Navigation", "components": [{"type": "NavMeshBaker"}]},
          {"template": "templates/WinArea", "name": "WinArea", "position": [25, 0, 25]},
          {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
          {"template": "templates/Player", "name": "Player", "position": )") +
                                        playerAt + "}" + entities + "]}");
        ProgressManager::OnLevelFailed.AddListener([this] { events.push_back("OnLevelFailed"); });
        Boot(1);
        engine.RunFrames(1);
        start = Time::GetTime();
    }
    // A guard instance; set holds extra "set" entries ("" for none).
    static std::string GuardAt(const std::string& name, const std::string& position,
                               const std::string& set = "") {
        return R"(, {"template": "templates/Guard", "name": ")" + name + R"(", "position": )" +
               position + R"(, "set": {"Enemy.walkSpeed": 2)" + (set.empty() ? "" : ", " + set) +
               "}}";
    }
    // A patrol holder "Patrol" with points at the given positions; steps are JSON records whose
    // "WaypointTransform" names "Patrol/P<i>".
    static std::string Patrol(const std::vector<std::string>& points,
                              const std::vector<std::string>& steps) {
        std::string children, list;
        for (std::size_t i = 0; i < points.size(); ++i) {
            children += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) +
                        R"(", "position": )" + points[i] + "}";
        }
        for (std::size_t i = 0; i < steps.size(); ++i) list += (i ? ", " : "") + steps[i];
        return R"(, {"name": "Patrol", "components": [{"type": "WaypointsHolder", "wayPoints": [)" +
               list + R"(]}], "children": [)" + children + "]}";
    }
    static std::string Step(int point, float delay, bool rotation = false, float rotationDelay = 0,
                            float yRotation = 0) {
        return R"({"WaypointTransform": {"ref": "Patrol/P)" + std::to_string(point) +
               R"("}, "DelayAtWayPoint": )" + std::to_string(delay) + R"(, "IsRotation": )" +
               (rotation ? "true" : "false") + R"(, "RotationDelay": )" +
               std::to_string(rotationDelay) + R"(, "YRotation": )" + std::to_string(yRotation) +
               "}";
    }
    static constexpr const char* WithPatrol =
        R"("Enemy.waypointHolder": {"ref": "Patrol", "component": "WaypointsHolder"})";

    Enemy& GetGuard(const std::string& name = "Guard") { return Get<Enemy>(name); }
    Entity& PlayerEntity() { return GetPlayer().GetEntity(); }
    float Elapsed() const { return Time::GetTime() - start; }
    // Runs frames until done() holds or seconds pass; false on the timeout.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const float until = Time::GetTime() + seconds;
        while (!done()) {
            if (Time::GetTime() > until) return false;
            engine.RunFrames(1);
        }
        return true;
    }
    static float Yaw(const Vector3& forward) { return FieldOfViewSweep::GetHeading(forward); }
    static float ConeYaw(Enemy& guard) {
        return Yaw(guard.fieldOfView->GetTransform().GetLocalRotation() * Vector3(0, 0, 1));
    }
    static float Flat(const Vector3& a, const Vector3& b) {
        return glm::length(Vector2(a.x - b.x, a.z - b.z));
    }

    float start = 0;
};

TEST_F(EnemyTest, CatchFailsTheLevelOnceAtOnceAndShootsThePlayerLater) {
    StartGuardLevel("[0, 0, 4]", GuardAt("Guard", "[0, 0, 0]"));
    Enemy& guard = GetGuard();
    const std::string trace = OpenTrace();
    ASSERT_TRUE(RunUntil([&] { return guard.IsPlayerCaught(); }, 1));
    const float caughtAt = Time::GetTime();
    EXPECT_NEAR(caughtAt - start, 0.2f, 0.05f);
    EXPECT_EQ(Count("OnLevelFailed"), 1);  // in the frame of the catch, before the shot
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Shoot);
    EXPECT_FALSE(GetPlayer().IsDead());

    // The guard keeps facing the player while it aims.
    PlayerEntity().GetTransform().SetPosition({3, 0, 3});
    engine.RunFrames(1);
    EXPECT_NEAR(Yaw(guard.GetTransform().GetForward()), 45.0f, 0.5f);

    ASSERT_TRUE(RunUntil([&] { return GetPlayer().IsDead(); }, 1));
    EXPECT_NEAR(Time::GetTime() - caughtAt, 0.35f, 0.02f);
    EXPECT_TRUE(guard.shootVFX->IsPlaying());
    EXPECT_TRUE(SFXPlayer::IsPlaying(0));
    engine.RunSeconds(1);
    EXPECT_EQ(Count("OnLevelFailed"), 1);
    const auto caught = TraceLines(trace, "player_caught");
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_NE(caught[0].find(R"("by":"Guard")"), std::string::npos) << caught[0];
    EXPECT_EQ(TraceLines(trace, R"("killer":"Guard")").size(), 1u);
}

TEST_F(EnemyTest, SightTimerCountsRealTimeAndRestartsWhenSightIsLost) {
    StartGuardLevel("[20, 0, -20]", GuardAt("Guard", "[0, 0, 0]"));
    Enemy& guard = GetGuard();
    Entity& player = PlayerEntity();
    guard.OnSightEnter(&player);
    engine.RunFrames(9);  // 0.15 s
    guard.OnSightExit(&player);
    EXPECT_EQ(guard.GetCurCatchTime(), 0.0f);
    engine.RunFrames(10);
    guard.OnSightEnter(&player);
    engine.RunFrames(9);
    EXPECT_FALSE(guard.IsPlayerCaught());
    EXPECT_NEAR(guard.GetCurCatchTime(), 0.15f, 1e-3f);

    // A slowed game clock does not slow the catch: 0.2 s of real time still do.
    guard.OnSightExit(&player);
    Time::SetTimeScale(0.25f);
    guard.OnSightEnter(&player);
    engine.RunFrames(13);
    EXPECT_TRUE(guard.IsPlayerCaught());
    EXPECT_EQ(Count("OnLevelFailed"), 1);
}

TEST_F(EnemyTest, SurroundingSensorSeesBehindTheGuardAndEitherSensorKeepsThePlayerInSight) {
    StartGuardLevel("[0, 0, -1]", GuardAt("Guard", "[0, 0, 0]"));
    Enemy& guard = GetGuard();
    // Behind the guard, out of the cone but inside the sensor.
    ASSERT_TRUE(RunUntil([&] { return guard.IsPlayerCaught(); }, 1));
    EXPECT_TRUE(guard.fieldOfView->GetObjectsInSight().empty());
}

TEST_F(EnemyTest, LeavingOneSensorWhileTheOtherHoldsThePlayerDoesNotResetTheTimer) {
    StartGuardLevel("[20, 0, -20]", GuardAt("Guard", "[0, 0, 0]"));
    Enemy& guard = GetGuard();
    Collider* body = PlayerEntity().GetComponent<Collider>();
    guard.OnSensorEnter(body);
    guard.OnSightEnter(&PlayerEntity());
    engine.RunFrames(6);
    guard.OnSensorExit(body);
    EXPECT_TRUE(guard.IsPlayerInSight());
    engine.RunFrames(7);
    EXPECT_TRUE(guard.IsPlayerCaught());
}

TEST_F(EnemyTest, LookAroundStepTurnsTheConeThenWaitsWithoutMoving) {
    StartGuardLevel("[20, 0, -20]",
                    Patrol({"[2, 0, 2]"}, {Step(0, 1, true, 2, 90), Step(0, 10, true, 0, 0)}) +
                        GuardAt("Guard", "[0, 0, 0]", WithPatrol));
    Enemy& guard = GetGuard();
    const Vector3 placed = guard.GetTransform().GetPosition();
    EXPECT_NEAR(placed.x, 2.0f, 1e-4f);  // put on its first step, keeping its height
    EXPECT_NEAR(placed.z, 2.0f, 1e-4f);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Idle);
    engine.RunSeconds(1.0f - Elapsed());
    EXPECT_NEAR(ConeYaw(guard), 45.0f, 1.0f);
    engine.RunSeconds(1.05f);
    EXPECT_NEAR(ConeYaw(guard), 90.0f, 1e-3f);
    engine.RunSeconds(2.9f - Elapsed());
    EXPECT_EQ(guard.GetCurWaypointIndex(), 0);  // 2 s turning plus 1 s waiting
    engine.RunSeconds(0.2f);
    EXPECT_EQ(guard.GetCurWaypointIndex(), 1);
    EXPECT_NEAR(ConeYaw(guard), 0.0f, 1e-3f);  // no turning time: the cone snaps
    EXPECT_EQ(guard.GetTransform().GetPosition(), placed);
}

TEST_F(EnemyTest, WalkingStepsWithoutDelayNeverStandIdle) {
    StartGuardLevel("[20, 0, -20]", Patrol({"[0, 0, 0]", "[0, 0, 3]"}, {Step(0, 0), Step(1, 0)}) +
                                        GuardAt("Guard", "[0, 0, 0]", WithPatrol));
    Enemy& guard = GetGuard();
    float farthest = 0;
    bool idled = false;
    for (int frame = 0; frame < 240; ++frame) {
        engine.RunFrames(1);
        farthest = std::max(farthest, guard.GetTransform().GetPosition().z);
        idled = idled || guard.GetAnimationState() != Enemy::AnimationStates::Walk;
    }
    EXPECT_FALSE(idled);
    EXPECT_GT(farthest, 2.85f);
    EXPECT_FLOAT_EQ(guard.navAgent->GetSpeed(), 2.0f);
}

TEST_F(EnemyTest, DistractionSendsTheGuardRunningAndItWalksBackToResumeItsPatrol) {
    StartGuardLevel(
        "[20, 0, -20]",
        Patrol({"[0, 0, 0]", "[0, 0, 6]"}, {Step(0, 0.5f), Step(1, 0.5f)}) +
            GuardAt("Guard", "[0, 0, 0]", WithPatrol) +
            R"(, {"name": "Radio", "position": [5, 0, 2], "components": [{"type": "Distraction",
                 "distractionLookPoint": {"ref": "Radio/Look"},
                 "distractionDestinationPoint": {"ref": "Radio"}, "runToDistraction": true}],
               "children": [{"name": "Look", "position": [1, 0, 0]}]})");
    Enemy& guard = GetGuard();
    auto& radio = Get<Distraction>("Radio");
    engine.RunSeconds(1);
    ASSERT_EQ(guard.GetCurWaypointIndex(), 1);  // on the way to the second step
    radio.RegisterDistractable(guard.distractionObserver.Get());
    radio.StartDistraction();
    engine.RunFrames(1);
    EXPECT_EQ(guard.GetCurDistraction(), &radio);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Run);
    EXPECT_FLOAT_EQ(guard.navAgent->GetSpeed(), guard.runSpeed);
    EXPECT_TRUE(guard.distractionSign->IsActiveSelf());

    ASSERT_TRUE(
        RunUntil([&] { return guard.GetAnimationState() == Enemy::AnimationStates::Idle; }, 5));
    const Vector3 arrived = guard.GetTransform().GetPosition();
    EXPECT_LE(Flat(arrived, {5, 0, 2}), 0.1f);
    EXPECT_NEAR(ConeYaw(guard), 0.0f, 1e-3f);  // straight ahead while it moved
    engine.RunSeconds(0.55f);
    // Turned, from where it arrived, toward the look point (6, 0, 2).
    EXPECT_NEAR(Yaw(guard.GetTransform().GetForward()),
                Yaw(Vector3(6 - arrived.x, 0, 2 - arrived.z)), 0.1f);
    engine.RunSeconds(1);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Idle);  // watching

    radio.StopDistraction();
    engine.RunFrames(1);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Walk);
    EXPECT_FLOAT_EQ(guard.navAgent->GetSpeed(), guard.walkSpeed);
    EXPECT_FALSE(guard.distractionSign->IsActiveSelf());
    EXPECT_EQ(guard.GetCurDistraction(), nullptr);
    // Back to the first step, then a half-second turn to the starting facing, then on toward
    // the step it had been heading for.
    ASSERT_TRUE(
        RunUntil([&] { return guard.GetAnimationState() == Enemy::AnimationStates::Idle; }, 5));
    EXPECT_LE(Flat(guard.GetTransform().GetPosition(), {0, 0, 0}), 0.1f);
    engine.RunSeconds(0.45f);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Idle);
    engine.RunSeconds(0.1f);
    EXPECT_NEAR(Yaw(guard.GetTransform().GetForward()), 0.0f, 0.5f);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Walk);
    EXPECT_EQ(guard.GetCurWaypointIndex(), 1);
    engine.RunSeconds(0.5f);
    EXPECT_GT(guard.GetTransform().GetPosition().z, 0.5f);
}

TEST_F(EnemyTest, ShippedPatrolAndDistractionTemplatesDriveAGuard) {
    StartGuardLevel(
        "[20, 0, -20]",
        R"(, {"template": "templates/Waypoints", "name": "Route", "position": [-4, 0, -4]})"
        R"(, {"template": "templates/Distraction", "name": "Radio", "position": [0, 0, -4]})" +
            GuardAt("Guard", "[0, 0, 0]",
                    R"("Enemy.waypointHolder": {"ref": "Route", "component": "WaypointsHolder"})"));
    Enemy& guard = GetGuard();
    auto& radio = Get<Distraction>("Radio");
    EXPECT_LE(Flat(guard.GetTransform().GetPosition(), {-4, 0, -4}), 1e-4f);
    ASSERT_EQ(guard.GetWayPoints().size(), 5u);
    engine.RunFrames(3);
    ASSERT_EQ(radio.GetDistractables().size(), 1u);  // the guard's body is in the noise volume
    EXPECT_EQ(radio.GetDistractables()[0].Get(), guard.distractionObserver.Get());

    radio.StartDistraction();
    engine.RunFrames(1);
    EXPECT_EQ(guard.GetCurDistraction(), &radio);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Run);
    ASSERT_TRUE(
        RunUntil([&] { return guard.GetAnimationState() == Enemy::AnimationStates::Idle; }, 4));
    EXPECT_LE(Flat(guard.GetTransform().GetPosition(), {0, 0, -2.5f}), 1.1f);
    // The radio ends by itself 5 s after it started; the guard then walks back.
    ASSERT_TRUE(RunUntil([&] { return guard.GetCurDistraction() == nullptr; }, 5));
    EXPECT_FALSE(radio.IsActive());
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Walk);
}

TEST_F(EnemyTest, ChaseIgnoresDistractionsAndEndsWithTheLevelWhilePatrolsGoOn) {
    StartGuardLevel(
        "[20, 0, 20]",
        Patrol({"[-5, 0, 0]", "[-5, 0, 4]"}, {Step(0, 0), Step(1, 0)}) +
            GuardAt("Chaser", "[5, 0, 0]") + GuardAt("Patroller", "[-5, 0, 0]", WithPatrol) +
            R"(, {"name": "Radio", "position": [5, 0, -5], "components": [{"type": "Distraction",
                 "distractionLookPoint": {"ref": "Radio"},
                 "distractionDestinationPoint": {"ref": "Radio"}}]})");
    Enemy& chaser = GetGuard("Chaser");
    Enemy& patroller = GetGuard("Patroller");
    chaser.ChasePlayer();
    EXPECT_TRUE(chaser.IsChasingPlayer());
    EXPECT_EQ(chaser.GetAnimationState(), Enemy::AnimationStates::Run);
    auto& radio = Get<Distraction>("Radio");
    radio.RegisterDistractable(chaser.distractionObserver.Get());
    radio.StartDistraction();
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(chaser.IsChasingPlayer());
    EXPECT_EQ(chaser.GetCurDistraction(), nullptr);
    EXPECT_FALSE(chaser.distractionSign->IsActiveSelf());
    EXPECT_FLOAT_EQ(chaser.navAgent->GetSpeed(), chaser.runSpeed);
    EXPECT_LE(Flat(chaser.navAgent->GetDestination(), PlayerEntity().GetTransform().GetPosition()),
              0.5f);

    ProgressManager::FailCurrentLevel();
    engine.RunFrames(1);
    EXPECT_FALSE(chaser.IsChasingPlayer());
    EXPECT_EQ(chaser.GetAnimationState(), Enemy::AnimationStates::Idle);
    EXPECT_TRUE(chaser.navAgent->IsStopped());
    engine.RunFrames(1);  // the body still takes the move it was given before the stop
    const Vector3 at = chaser.GetTransform().GetPosition();
    const Vector3 patrolAt = patroller.GetTransform().GetPosition();
    engine.RunSeconds(0.5f);
    EXPECT_EQ(chaser.GetTransform().GetPosition(), at);
    EXPECT_GT(Flat(patroller.GetTransform().GetPosition(), patrolAt), 0.3f);
    chaser.ChasePlayer();
    EXPECT_FALSE(chaser.IsChasingPlayer());  // the level is over
}

TEST_F(EnemyTest, AChaseStopsThePatrolWithItsWalkAndItsConeTurn) {
    StartGuardLevel("[20, 0, 20]",
                    Patrol({"[-5, 0, 0]", "[-5, 0, 8]"}, {Step(0, 0), Step(1, 0, false, 3, 90)}) +
                        GuardAt("Guard", "[-5, 0, 0]", WithPatrol));
    Enemy& guard = GetGuard();
    ASSERT_TRUE(RunUntil([&] { return ConeYaw(guard) > 20; }, 4));
    ASSERT_EQ(guard.GetCurWaypointIndex(), 1);
    guard.ChasePlayer();
    const float yaw = ConeYaw(guard);
    engine.RunSeconds(1);
    EXPECT_FLOAT_EQ(ConeYaw(guard), yaw);
    EXPECT_EQ(guard.GetCurWaypointIndex(), 1);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Run);
}

// Lines of the log that contain text.
int LogLinesWith(const LogCapture& log, const std::string& text) {
    return static_cast<int>(
        std::count_if(log.GetLines().begin(), log.GetLines().end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// A wall block of the shipped template centred at (5, 1, 0), two units wide; an island of floor
// far beyond the level's floor, with no way onto it.
constexpr const char* kWallAndIsland =
    R"(, {"template": "templates/Wall", "name": "Block", "position": [5, 1, 0],
          "scale": [2, 2, 2]})"
    R"(, {"name": "Island", "position": [100, -0.5, 0], "scale": [10, 1, 10],
          "components": [{"type": "BoxCollider"}]})";

struct UnreachableCase {
    const char* name;
    const char* point;
};

class UnreachableStepTest : public EnemyTest,
                            public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableStepTest, TheGuardLogsItOnceSkipsItAndPatrolsTheOthers) {
    StartGuardLevel("[20, 0, -20]", kWallAndIsland +
                                        Patrol({"[0, 0, 0]", GetParam().point, "[0, 0, 4]"},
                                               {Step(0, 0), Step(1, 0), Step(2, 0)}) +
                                        GuardAt("Guard", "[0, 0, 0]", WithPatrol));
    Enemy& guard = GetGuard();
    // Three rounds of the two reachable steps, 4 units apart at 2 units a second.
    float nearestToLast = 100, nearestToFirstAfter = 100;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        engine.RunFrames(1);
        const Vector3 p = guard.GetTransform().GetPosition();
        nearestToLast = std::min(nearestToLast, Flat(p, {0, 0, 4}));
        if (nearestToLast < 0.15f)
            nearestToFirstAfter = std::min(nearestToFirstAfter, Flat(p, {0, 0, 0}));
    }
    EXPECT_TRUE(guard.IsStepUnreachable(1));
    EXPECT_FALSE(guard.IsStepUnreachable(0));
    EXPECT_FALSE(guard.IsStepUnreachable(2));
    EXPECT_FALSE(guard.IsStandingGuard());
    EXPECT_LT(nearestToLast, 0.15f);
    EXPECT_LT(nearestToFirstAfter, 0.15f);
    EXPECT_EQ(LogLinesWith(log, "\"Guard\": patrol step 1 (\"Patrol/P1\")"), 1);
    EXPECT_EQ(LogLinesWith(log, "cannot be reached"), 1);
}

INSTANTIATE_TEST_SUITE_P(Where, UnreachableStepTest,
                         ::testing::Values(UnreachableCase{"InsideAWall", "[5, 0, 0]"},
                                           UnreachableCase{"OffTheFloor", "[0, 0, 45]"},
                                           UnreachableCase{"OnAnotherIsland", "[100, 0, 0]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, AGuardThatCanReachNoStepToReturnToStandsGuardAndSaysSo) {
    // A standing guard whose steps lie inside the wall and off the floor is drawn away by a
    // radio; when it ends, there is no step to walk back to.
    StartGuardLevel(
        "[20, 0, -20]",
        kWallAndIsland + Patrol({"[5, 0, 0]", "[0, 0, 45]"}, {Step(0, 0), Step(1, 0)}) +
            GuardAt("Guard", "[0, 0, -3]",
                    WithPatrol + std::string(R"(, "Enemy.traverseWaypoints": false)")) +
            R"(, {"name": "Radio", "position": [-3, 0, -3], "components": [{"type": "Distraction",
                 "distractionLookPoint": {"ref": "Radio"},
                 "distractionDestinationPoint": {"ref": "Radio"}}]})");
    Enemy& guard = GetGuard();
    auto& radio = Get<Distraction>("Radio");
    radio.RegisterDistractable(guard.distractionObserver.Get());
    radio.StartDistraction();
    ASSERT_TRUE(RunUntil(
        [&] {
            return Flat(guard.GetTransform().GetPosition(), {-3, 0, -3}) < 0.15f;
        },
        4));
    radio.StopDistraction();
    engine.RunSeconds(2);
    EXPECT_TRUE(guard.IsStandingGuard());
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Idle);
    EXPECT_LT(Flat(guard.GetTransform().GetPosition(), {-3, 0, -3}), 0.15f);
    EXPECT_EQ(LogLinesWith(log, "\"Guard\": none of its 2 patrol steps can be reached"), 1);
    EXPECT_EQ(LogLinesWith(log, "the guard skips it"), 2);

    // Drawn away again, it comes back to the same: nothing more is logged.
    radio.StartDistraction();
    engine.RunSeconds(0.5f);
    radio.StopDistraction();
    engine.RunSeconds(1);
    EXPECT_EQ(LogLinesWith(log, "can be reached"), 1);
    EXPECT_EQ(LogLinesWith(log, "cannot be reached"), 2);
}

TEST_F(EnemyTest, AnUnreachableDistractionIsWatchedFromWhereTheGuardStands) {
    // The patrol starts at its second step; its first lies inside the wall.
    StartGuardLevel(
        "[20, 0, -20]",
        kWallAndIsland +
            Patrol({"[5, 0, 0]", "[0, 0, -3]", "[0, 0, -6]"},
                   {Step(0, 0), Step(1, 0.5f), Step(2, 0.5f)}) +
            GuardAt("Guard", "[0, 0, -3]",
                    WithPatrol + std::string(R"(, "Enemy.startingWaypointIndex": 1)")) +
            R"(, {"name": "Radio", "position": [5, 0, 0], "components": [{"type": "Distraction",
                 "distractionLookPoint": {"ref": "Radio"},
                 "distractionDestinationPoint": {"ref": "Radio"}}]})");
    Enemy& guard = GetGuard();
    auto& radio = Get<Distraction>("Radio");
    radio.RegisterDistractable(guard.distractionObserver.Get());
    radio.StartDistraction();
    engine.RunFrames(1);
    EXPECT_EQ(guard.GetCurDistraction(), &radio);
    const Vector3 stood = guard.GetTransform().GetPosition();
    engine.RunSeconds(1);
    EXPECT_LE(Flat(guard.GetTransform().GetPosition(), stood), 0.05f);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Idle);
    // Facing the radio from there.
    EXPECT_NEAR(Yaw(guard.GetTransform().GetForward()), Yaw(Vector3(5, 0, 0) - stood), 0.5f);
    EXPECT_EQ(LogLinesWith(log, "of distraction \"Radio\" cannot be reached"), 1);

    // Its return skips the first step, which it cannot reach, for the next one.
    radio.StopDistraction();
    ASSERT_TRUE(RunUntil([&] { return guard.IsStepUnreachable(0); }, 1));
    ASSERT_TRUE(
        RunUntil([&] { return guard.GetAnimationState() == Enemy::AnimationStates::Walk; }, 3));
    engine.RunSeconds(3);
    EXPECT_FALSE(guard.IsStandingGuard());
    EXPECT_EQ(LogLinesWith(log, "patrol step 0 (\"Patrol/P0\")"), 1);

    // A second time, nothing more is logged.
    radio.StartDistraction();
    engine.RunSeconds(0.5f);
    radio.StopDistraction();
    engine.RunSeconds(1);
    EXPECT_EQ(LogLinesWith(log, "cannot be reached"), 2);
}

TEST_F(EnemyTest, VisionDistanceAnimationTriggersAndDeath) {
    StartGuardLevel("[20, 0, -20]",
                    GuardAt("Guard", "[0, 0, 0]") + GuardAt("Shooter", "[4, 0, 0]"));
    Enemy& guard = GetGuard();
    guard.SetVisionDistance(true);
    EXPECT_FLOAT_EQ(guard.fieldOfView->distance, 4.0f);
    guard.SetVisionDistance(false);
    EXPECT_FLOAT_EQ(guard.fieldOfView->distance, 7.0f);

    // A state already set does not set its trigger again.
    guard.SetAnimationState(Enemy::AnimationStates::Walk);
    engine.RunFrames(1);
    EXPECT_TRUE(guard.animator->IsInState("Walk"));
    guard.SetAnimationState(Enemy::AnimationStates::Walk);
    EXPECT_FALSE(guard.animator->IsTriggerSet("Walk"));

    guard.Die("Car");
    EXPECT_TRUE(guard.IsDead());
    EXPECT_FALSE(guard.fieldOfView->GetEntity().IsActiveSelf());
    EXPECT_FALSE(guard.animator->GetEntity().IsActiveSelf());
    EXPECT_TRUE(guard.ragdoll->IsActiveInHierarchy());
    EXPECT_FALSE(guard.GetEntity().IsActiveSelf());

    // A guard killed between its catch and its shot does not shoot.
    Enemy& shooter = GetGuard("Shooter");
    shooter.OnSightEnter(&PlayerEntity());
    ASSERT_TRUE(RunUntil([&] { return shooter.IsPlayerCaught(); }, 1));
    shooter.Die("Car");
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(GetPlayer().IsDead());
}

}  // namespace
}  // namespace nw::test
