/*
 * Runs a driven car into other bodies and checks the blast, its victims and the delayed return of
 * control, then the cases where a hit must do nothing. Tests with the hand-built car take it over
 * before the hit, because a parked car ignores contact, and measure later times from the frame the
 * explosion is seen. The last test goes through the shipped template and its hacking panel
 * instead. Where deaths are traced, the trace opens before the hit and is read at the end, since
 * reading closes it.
 */
#include <gtest/gtest.h>

#include "tests/game/hacking/RemoteControlledObjectFixture.h"

namespace nw::test {
namespace {

TEST_F(VehicleLevelTest, AHitBlowsUpTheCarKillsCharactersInRangeAndReturnsControlAfter205s) {
    const std::string trace = OpenTrace();
    StandAt({2.5f, 0.05f, 5.5f});  // within the blast, but never a victim
    // Parked, the car ignores its hit zone.
    PushIntruderIntoCar();
    EXPECT_FALSE(car->IsExploded());
    // Moved clear for two frames, so the contact that counts is a new one, made while the car is
    // driven.
    Get<Rigidbody>("Intruder").MovePosition({0, 0, -20});
    engine.RunFrames(2);

    TakeOverCar();
    engine.RunFrames(1);
    Rigidbody& hood = Get<Rigidbody>("Car/Body/Hood");
    const Vector3 hoodStart = hood.GetPosition();
    // The driven car sets the camera distance; 20 is the near end of its range.
    EXPECT_NEAR(CameraFollow::Instance->GetDistance(), 20, 1e-3f);
    Get<Rigidbody>("Intruder").MovePosition({0, 0, 8.9f});
    // Everything below depends on the explosion, so a timeout ends the test here.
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
        // A survivor has no killer or blast values to compare.
        if (!v.dies) continue;
        EXPECT_EQ(dummy.killedBy, "Car");
        EXPECT_NEAR(glm::distance(dummy.killerPosition, Vector3(0, 0.5f, 8)), 0, 0.05f);
        EXPECT_FLOAT_EQ(dummy.force, 30);
        EXPECT_FLOAT_EQ(dummy.radius, 4);
        EXPECT_FLOAT_EQ(dummy.upward, 0.25f);
    }
    EXPECT_TRUE(Get<Enemy>("Guard").IsDead());
    // At (2.5, 0.05, 5.5) the player is about 3.56 from the blast centre (0, 0.5, 8), inside the
    // radius of 4, so distance is not what spares it.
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
    // The effect was stopped first, so a second explosion would show by playing it again.
    car->OnTargetHit(&Get<Collider>("Intruder"));
    EXPECT_FALSE(Get<ParticleSystem>("Car/Body/Fx").IsPlaying());

    engine.RunSeconds(0.7f);
    EXPECT_GT(glm::distance(hood.GetPosition(), hoodStart), 0.3f);
    // The camera eased back to its usual distance.
    EXPECT_NEAR(CameraFollow::Instance->GetDistance(), CameraFollow::Instance->normalDistance,
                1e-3f);

    // Control comes back 2.05 s after the hit, not earlier, and only once.
    EXPECT_FALSE(player->GetCanMove());
    // About 1.35 s of the delay remain after the 0.7 s above, so the 2 s limit leaves room.
    ASSERT_TRUE(RunUntil([&] { return player->GetCanMove(); }, 2.0f));
    EXPECT_GE(Time::GetTime() - hitTime, 2.05f - 1e-4f);
    // Control is seen back on a frame boundary, hence up to two frames of slack.
    EXPECT_LT(Time::GetTime() - hitTime, 2.05f + 2 * Time::GetDeltaTime());
    EXPECT_EQ(CameraTarget(), &Find("Player"));
    // One more second gives a repeated hand-over time to show in the count.
    engine.RunSeconds(1.0f);
    EXPECT_EQ(releases, 1);

    const std::vector<std::string> deaths = TraceLines(trace, "character_died");
    // The two deaths are Near and Guard.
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
    // Longer than the 2.05 s delay, so a hand-back already scheduled would have happened by now.
    engine.RunSeconds(2.5f);
    EXPECT_FALSE(player->GetCanMove());
    EXPECT_EQ(releases, 0);
}

TEST_F(VehicleLevelTest, DisableMovingStopsTheCarForGoodWithoutHandingBack) {
    TakeOverCar();
    Stick(0, 1);
    engine.RunSeconds(0.2f);
    // Without real motion first, the stop checked below would prove nothing.
    ASSERT_TRUE(car->IsMoving());
    ASSERT_TRUE(engineSource->IsPlaying());

    car->DisableMoving();
    EXPECT_FALSE(car->canMove);
    EXPECT_FALSE(car->IsMoving());
    EXPECT_FALSE(wheel->IsEnabled());
    EXPECT_TRUE(carBody->IsKinematic());
    EXPECT_FALSE(engineSource->IsPlaying());

    const Vector3 stoppedAt = carBody->GetPosition();
    // The stick is still held forward, so staying in place shows that input is ignored.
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

TEST_F(RemoteCarTemplateTest, TheShippedCarIsHackedDrivenIntoAGuardAndBlowsUp) {
    const std::string trace = OpenTrace();
    auto& rc = Get<RemoteControlledObject>("RC");
    auto& hack = Get<HackableDynamic>("RC");
    StandAt({1.6f, 0.05f, 4.5f});
    ASSERT_NE(hack.GetHackingUIPanel(), nullptr);
    hack.GetHackingUIPanel()->HackButtonPressed();
    // The hack takes time after the press; the extra 0.1 s carries the run past its end.
    engine.RunSeconds(hack.GetHackingTime() + 0.1f);
    ASSERT_TRUE(hack.IsHacked());
    EXPECT_TRUE(rc.canMove);
    EXPECT_FALSE(player->GetCanMove());
    EXPECT_EQ(CameraTarget(), &Find("RC/Body"));

    Stick(0, 1);
    engine.RunFrames(2);
    EXPECT_EQ(ClipName(Get<AudioSource>("RC/Body")), "engine_start");
    EXPECT_TRUE(Get<Rotator>("RC/Body/WheelFL").IsEnabled());
    // The stick stays forward, so the car drives itself into the guard within the limit.
    ASSERT_TRUE(RunUntil([&] { return rc.IsExploded(); }, 3.0f));
    EXPECT_GT(Find("RC/Body").GetTransform().GetPosition().z, 10);
    EXPECT_TRUE(Get<Enemy>("Target").IsDead());
    EXPECT_FALSE(Find("RC/Body/TNT").IsActiveSelf());
    EXPECT_FALSE(Get<Rigidbody>("RC/Body/Cabin").IsKinematic());
    EXPECT_EQ(fails, 0);

    // Just past the 2.05 s delay.
    engine.RunSeconds(2.1f);
    EXPECT_TRUE(player->GetCanMove());
    EXPECT_EQ(CameraTarget(), &Find("Player"));
    const std::vector<std::string> deaths = TraceLines(trace, "character_died");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_NE(deaths[0].find("\"killer\":\"RC\""), std::string::npos);
    // A log line naming the component would mean it complained about the shipped template's setup.
    for (const std::string& line : log.GetLines()) {
        EXPECT_EQ(line.find("RemoteControlledObject"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace nw::test
