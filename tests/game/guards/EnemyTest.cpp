/*
 * Checks how a guard notices, catches and shoots the player, and how it dies, in small levels
 * built from a player position and one or more guard entries. Some tests stand the player where
 * the guard finds it unaided. Others park the player at (20, 0, -20) and call the sight and sensor
 * handlers directly, so the catch timer starts on a known frame. Frames are then run by hand, and
 * guard state, event counts and trace lines are compared with the expected times.
 */
#include <gtest/gtest.h>

#include "tests/game/guards/EnemyFixture.h"

namespace nw::test {
namespace {

TEST_F(EnemyTest, CatchFailsTheLevelOnceAtOnceAndShootsThePlayerLater) {
    StartGuardLevel("[0, 0, 4]", GuardAt("Guard", "[0, 0, 0]"));
    Enemy& guard = GetGuard();
    const std::string trace = OpenTrace();
    ASSERT_TRUE(RunUntil([&] { return guard.IsPlayerCaught(); }, 1));
    const float caughtAt = Time::GetTime();
    // The catch takes about 0.2 s in sight; the 0.05 s of slack is three frames of 1/60 s.
    EXPECT_NEAR(caughtAt - start, 0.2f, 0.05f);
    EXPECT_EQ(Count("OnLevelFailed"), 1);  // in the frame of the catch, before the shot
    EXPECT_EQ(guard.GetAnimationState(), Enemy::AnimationStates::Shoot);
    EXPECT_FALSE(GetPlayer().IsDead());

    // The guard keeps facing the player while it aims.
    PlayerEntity().GetTransform().SetPosition({3, 0, 3});
    engine.RunFrames(1);
    // From the origin to (3, 0, 3) the yaw is atan2(3, 3) = 45 degrees, reached within the single
    // frame run above.
    EXPECT_NEAR(Yaw(guard.GetTransform().GetForward()), 45.0f, 0.5f);

    ASSERT_TRUE(RunUntil([&] { return GetPlayer().IsDead(); }, 1));
    EXPECT_NEAR(Time::GetTime() - caughtAt, 0.35f, 0.02f);
    EXPECT_TRUE(guard.shootVFX->IsPlaying());
    EXPECT_TRUE(SFXPlayer::IsPlaying(0));
    // The extra second runs past the player's death, which must not raise the event a second time.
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
    // Together the two spells make 0.30 s, past the 0.2 s limit, so the guard stays unaware only
    // if losing sight cleared the first 0.15 s.
    engine.RunFrames(9);
    EXPECT_FALSE(guard.IsPlayerCaught());
    EXPECT_NEAR(guard.GetCurCatchTime(), 0.15f, 1e-3f);

    // A slowed game clock does not slow the catch: 0.2 s of real time still do.
    guard.OnSightExit(&player);
    Time::SetTimeScale(0.25f);
    guard.OnSightEnter(&player);
    // 13 frames are 0.217 s of real time but only 0.054 s on the slowed clock.
    engine.RunFrames(13);
    EXPECT_TRUE(guard.IsPlayerCaught());
    EXPECT_EQ(Count("OnLevelFailed"), 1);
}

TEST_F(EnemyTest, SurroundingSensorSeesBehindTheGuardAndEitherSensorKeepsThePlayerInSight) {
    StartGuardLevel("[0, 0, -1]", GuardAt("Guard", "[0, 0, 0]"));
    Enemy& guard = GetGuard();
    // Behind the guard, out of the cone but inside the sensor.
    ASSERT_TRUE(RunUntil([&] { return guard.IsPlayerCaught(); }, 1));
    // The empty list shows that the view cone played no part and the sensor alone led to the
    // catch.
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
    // 6 + 7 frames make 0.217 s and reach the catch. Had the sensor exit reset the timer, only
    // 0.117 s would have counted.
    engine.RunFrames(7);
    EXPECT_TRUE(guard.IsPlayerCaught());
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
    // No frame has run since the second call, so a trigger set by it would still be visible here.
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
    // 0.5 s outlasts the 0.35 s between a catch and its shot.
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(GetPlayer().IsDead());
}

}  // namespace
}  // namespace nw::test
