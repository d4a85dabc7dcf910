/*
 * Tests a guard's patrol, distraction and chase inside a booted level with physics and navigation.
 * Each test writes its level as JSON through the fixture, boots it, and only then looks up the
 * guard and radio, since they exist from that point on. Most tests follow the guard by its
 * animation state, position, cone yaw and current step while simulated time runs. Waits come in
 * two kinds: a fixed time where the timing itself is tested, and RunUntil with a timeout where
 * only the outcome matters. The later tests add places that the navigation mesh cannot lead to,
 * and count log lines to show that each problem is reported once.
 */
#include <gtest/gtest.h>

#include "tests/game/guards/EnemyFixture.h"

namespace nw::test {
namespace {

// Both steps use the same point, so only the cone should change. The first turns it to 90 degrees
// over 2 s and then waits 1 s; the second turns back to 0 with no turning time.
TEST_F(EnemyTest, LookAroundStepTurnsTheConeThenWaitsWithoutMoving) {
    StartGuardLevel("[20, 0, -20]",
                    Patrol({"[2, 0, 2]"}, {Step(0, 1, true, 2, 90), Step(0, 10, true, 0, 0)}) +
                        GuardAt("Guard", "[0, 0, 0]", WithPatrol));
    Enemy& guard = GetGuard();
    const Vector3 placed = guard.GetTransform().GetPosition();
    EXPECT_NEAR(placed.x, 2.0f, 1e-4f);  // put on its first step, keeping its height
    EXPECT_NEAR(placed.z, 2.0f, 1e-4f);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Idle);
    // Subtracting the elapsed time makes this a moment counted from the level start, so frames
    // already run do not add up. At 1 s of a 2 s turn to 90 degrees the cone is at 45.
    engine.RunSeconds(1.0f - Elapsed());
    EXPECT_NEAR(ConeYaw(guard), 45.0f, 1.0f);
    engine.RunSeconds(1.05f);
    EXPECT_NEAR(ConeYaw(guard), 90.0f, 1e-3f);
    // The step lasts 2 + 1 = 3 s, so it is checked just before, at 2.9 s, and just after, at 3.1
    // s.
    engine.RunSeconds(2.9f - Elapsed());
    EXPECT_EQ(guard.GetCurWaypointIndex(), 0);  // 2 s turning plus 1 s waiting
    engine.RunSeconds(0.2f);
    EXPECT_EQ(guard.GetCurWaypointIndex(), 1);
    EXPECT_NEAR(ConeYaw(guard), 0.0f, 1e-3f);  // no turning time: the cone snaps
    // Compared exactly: even a tiny drift would mean that a look-around step moves the body.
    EXPECT_EQ(guard.GetTransform().GetPosition(), placed);
}

// The points are 3 units apart at 2 units a second, so a leg takes 1.5 s. The 240 frames, 4 s,
// cover the arrival at each end and the departure from it, where an idle frame would show up.
TEST_F(EnemyTest, WalkingStepsWithoutDelayNeverStandIdle) {
    StartGuardLevel("[20, 0, -20]", Patrol({"[0, 0, 0]", "[0, 0, 3]"}, {Step(0, 0), Step(1, 0)}) +
                                        GuardAt("Guard", "[0, 0, 0]", WithPatrol));
    Enemy& guard = GetGuard();
    float farthest = 0;
    bool idled = false;
    for (int frame = 0; frame < 240; ++frame) {
        engine.RunFrames(1);
        farthest = std::max(farthest, guard.GetTransform().GetPosition().z);
        // Any state but Walk counts, even for one frame, so the state is sampled after each single
        // frame.
        idled = idled || guard.GetAnimationState() != Enemy::AnimationStates::Walk;
    }
    EXPECT_FALSE(idled);
    // The guard may turn round slightly short of the point, hence 2.85 and not 3.
    EXPECT_GT(farthest, 2.85f);
    EXPECT_FLOAT_EQ(guard.navAgent->GetSpeed(), 2.0f);
}

// Covers a whole detour: patrol, run to the radio, turn to the look point, watch, walk back, turn
// to the starting facing, and go on with the patrol.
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
    // The first step's delay is 0.5 s, so at 1 s the guard is walking and the distraction
    // interrupts a move, not a wait.
    engine.RunSeconds(1);
    ASSERT_EQ(guard.GetCurWaypointIndex(), 1);  // on the way to the second step
    // This radio has no noise trigger, so the guard's observer is registered by hand.
    radio.RegisterDistractable(guard.distractionObserver.Get());
    radio.StartDistraction();
    engine.RunFrames(1);
    EXPECT_EQ(guard.GetCurDistraction(), &radio);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Run);
    EXPECT_FLOAT_EQ(guard.navAgent->GetSpeed(), guard.runSpeed);
    EXPECT_TRUE(guard.distractionSign->IsActiveSelf());

    ASSERT_TRUE(
        RunUntil([&] { return guard.GetAnimationState() == Enemy::AnimationStates::Idle; }, 5));
    // Kept for the heading check below. The look point is 1 unit from the destination, so stopping
    // 0.1 off can shift the heading by more than 5 degrees, far beyond the tolerance of 0.1.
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
    // The turn takes 0.5 s, so the guard is still idle at 0.45 s and walking at 0.55 s. That
    // leaves no room for the first step's own delay: returning to that point does not replay the
    // step.
    engine.RunSeconds(0.45f);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Idle);
    engine.RunSeconds(0.1f);
    EXPECT_NEAR(Yaw(guard.GetTransform().GetForward()), 0.0f, 0.5f);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Walk);
    // The step index survives the detour, so the guard heads for the second step again.
    EXPECT_EQ(guard.GetCurWaypointIndex(), 1);
    // Half a second at 2 units a second is about 1 unit; 0.5 leaves room for speeding up.
    engine.RunSeconds(0.5f);
    EXPECT_GT(guard.GetTransform().GetPosition().z, 0.5f);
}

// Runs the shipped templates as they are. Unlike in the test before, nothing is registered by
// hand: the radio's own noise volume has to find the guard's body.
TEST_F(EnemyTest, ShippedPatrolAndDistractionTemplatesDriveAGuard) {
    StartGuardLevel(
        "[20, 0, -20]",
        R"(, {"template": "templates/Waypoints", "name": "Route", "position": [-4, 0, -4]})"
        R"(, {"template": "templates/Distraction", "name": "Radio", "position": [0, 0, -4]})" +
            GuardAt("Guard", "[0, 0, 0]",
                    R"("Enemy.waypointHolder": {"ref": "Route", "component": "WaypointsHolder"})"));
    Enemy& guard = GetGuard();
    auto& radio = Get<Distraction>("Radio");
    // The guard is declared at the origin but starts on the route's first step, which here is at
    // the holder's own position.
    EXPECT_LE(Flat(guard.GetTransform().GetPosition(), {-4, 0, -4}), 1e-4f);
    ASSERT_EQ(guard.GetWayPoints().size(), 5u);
    // Gives physics a few frames to report the overlap before the list is read.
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

// Two guards share the level, so its end can be seen to stop the chaser while leaving the
// patroller alone. The player is 25 units from the chaser, so the chase is still under way when
// the level fails.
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
    // Being registered is not enough to be taken: the radio is active and offers itself, but a
    // chasing guard keeps its target, its speed and its hidden sign.
    radio.RegisterDistractable(chaser.distractionObserver.Get());
    radio.StartDistraction();
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(chaser.IsChasingPlayer());
    EXPECT_EQ(chaser.GetCurDistraction(), nullptr);
    EXPECT_FALSE(chaser.distractionSign->IsActiveSelf());
    EXPECT_FLOAT_EQ(chaser.navAgent->GetSpeed(), chaser.runSpeed);
    // Flat ignores height, so only the place on the floor has to match the player's.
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
    // The patroller's first leg is 4 units, or 2 s. About 1 s has passed by now, so it cannot have
    // turned round and cancelled out its own movement.
    EXPECT_GT(Flat(patroller.GetTransform().GetPosition(), patrolAt), 0.3f);
    chaser.ChasePlayer();
    EXPECT_FALSE(chaser.IsChasingPlayer());  // the level is over
}

// The second step walks 8 units, about 4 s, while its cone turns 90 degrees over 3 s. That is 30
// degrees a second, so the cone passes 20 degrees early in the walk and the chase interrupts both
// at once.
TEST_F(EnemyTest, AChaseStopsThePatrolWithItsWalkAndItsConeTurn) {
    StartGuardLevel("[20, 0, 20]",
                    Patrol({"[-5, 0, 0]", "[-5, 0, 8]"}, {Step(0, 0), Step(1, 0, false, 3, 90)}) +
                        GuardAt("Guard", "[-5, 0, 0]", WithPatrol));
    Enemy& guard = GetGuard();
    ASSERT_TRUE(RunUntil([&] { return ConeYaw(guard) > 20; }, 4));
    ASSERT_EQ(guard.GetCurWaypointIndex(), 1);
    guard.ChasePlayer();
    // Read right after the chase begins. A turn left running would add about 30 degrees during the
    // next second.
    const float yaw = ConeYaw(guard);
    engine.RunSeconds(1);
    EXPECT_FLOAT_EQ(ConeYaw(guard), yaw);
    EXPECT_EQ(guard.GetCurWaypointIndex(), 1);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Run);
}

// Lines of the log that contain text.
int LogLinesWith(const LogCapture& log, const std::string& text) {
    // Counts lines, not occurrences: a line that holds the text twice still counts once.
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

// One place that no path leads to.
struct UnreachableCase {
    // Becomes the test's name suffix, so it has to be letters, digits or underscores.
    const char* name;
    // A JSON array, pasted unchanged into the level as the position of the patrol's middle point.
    const char* point;
};

// Adds a parameter to the level fixture, so one test body runs for each kind of unreachable place.
class UnreachableStepTest : public EnemyTest,
                            public ::testing::WithParamInterface<UnreachableCase> {};

// The unreachable step sits between two good ones, so the guard has to pass over it in each round
// and not just stop before the end of its list.
TEST_P(UnreachableStepTest, TheGuardLogsItOnceSkipsItAndPatrolsTheOthers) {
    StartGuardLevel("[20, 0, -20]", kWallAndIsland +
                                        Patrol({"[0, 0, 0]", GetParam().point, "[0, 0, 4]"},
                                               {Step(0, 0), Step(1, 0), Step(2, 0)}) +
                                        GuardAt("Guard", "[0, 0, 0]", WithPatrol));
    Enemy& guard = GetGuard();
    // Three rounds of the two reachable steps, 4 units apart at 2 units a second.
    float nearestToLast = 100, nearestToFirstAfter = 100;
    // A round is 8 units, or 4 s at 2 units a second, so three rounds take 12 s at 60 frames a
    // second.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        engine.RunFrames(1);
        const Vector3 p = guard.GetTransform().GetPosition();
        nearestToLast = std::min(nearestToLast, Flat(p, {0, 0, 4}));
        // The guard starts on the first point, so its distance to that point counts only after it
        // has been at the last one. Otherwise the check would pass without any patrol.
        if (nearestToLast < 0.15f)
            nearestToFirstAfter = std::min(nearestToFirstAfter, Flat(p, {0, 0, 0}));
    }
    EXPECT_TRUE(guard.IsStepUnreachable(1));
    EXPECT_FALSE(guard.IsStepUnreachable(0));
    EXPECT_FALSE(guard.IsStepUnreachable(2));
    EXPECT_FALSE(guard.IsStandingGuard());
    EXPECT_LT(nearestToLast, 0.15f);
    EXPECT_LT(nearestToFirstAfter, 0.15f);
    // The first count pins the message to this guard and step. The second shows that no other line
    // reports anything unreachable, although the guard passes the step in several rounds.
    EXPECT_EQ(LogLinesWith(log, "\"Guard\": patrol step 1 (\"Patrol/P1\")"), 1);
    EXPECT_EQ(LogLinesWith(log, "cannot be reached"), 1);
}

// The wall block covers x from 4 to 6, the floor ends at z = 30, and the island spans x from 95 to
// 105, so the three points lie inside, beyond and apart from the walkable floor.
INSTANTIATE_TEST_SUITE_P(Where, UnreachableStepTest,
                         ::testing::Values(UnreachableCase{"InsideAWall", "[5, 0, 0]"},
                                           UnreachableCase{"OffTheFloor", "[0, 0, 45]"},
                                           UnreachableCase{"OnAnotherIsland", "[100, 0, 0]"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers the last resort: with each step ruled out, the guard stays where the distraction left it,
// idle and marked as standing guard.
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
    // The guard has to be led away first, or staying put at the end would prove nothing about the
    // failed return.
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
    // One summary line for the guard, then one skip line for each of its two steps.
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

// The radio is its own destination and lies inside the wall. The guard still accepts the
// distraction, but turns toward it on the spot and does not run.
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
    // The position is taken after the distraction has begun, so the check covers only what the
    // guard does in response to it.
    const Vector3 stood = guard.GetTransform().GetPosition();
    engine.RunSeconds(1);
    EXPECT_LE(Flat(guard.GetTransform().GetPosition(), stood), 0.05f);
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Idle);
    // Facing the radio from there.
    EXPECT_NEAR(Yaw(guard.GetTransform().GetForward()), Yaw(Vector3(5, 0, 0) - stood), 0.5f);
    EXPECT_EQ(LogLinesWith(log, "of distraction \"Radio\" cannot be reached"), 1);

    // Its return skips the first step, which it cannot reach, for the next one.
    radio.StopDistraction();
    // The return tries the first step before any other, so that step is marked quickly; the walk
    // that follows must then lead to a step the guard can reach.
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
    // Still two in total: one line for the radio's destination and one for the first step. Both
    // were logged the first time round, and the repeat adds none.
    EXPECT_EQ(LogLinesWith(log, "cannot be reached"), 2);
}

}  // namespace
}  // namespace nw::test
