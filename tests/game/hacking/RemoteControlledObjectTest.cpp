#include <gtest/gtest.h>

#include "tests/game/hacking/RemoteControlledObjectFixture.h"

namespace nw::test {
namespace {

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

}  // namespace
}  // namespace nw::test
