/*
 * Walks a path follower over one baked mesh and checks distance, heading, arrival and refusal. The
 * mesh is baked once for the suite and shared by the fixture tests, while each test gets a fresh
 * follower and pose. A test sets a destination, then calls Advance repeatedly; the caller owns
 * position and rotation, and Advance updates both in place. The remaining distance read right
 * after SetDestination is the full path length that later checks build on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/Log.h"
#include "platform/navigation/NavPathFollower.h"
#include "tests/platform/navigation/NavTestScene.h"

namespace nw {
namespace {

constexpr float kStep = 0.02f;

class NavPathFollowerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The suite takes ownership from the unique_ptr here, and TearDownTestSuite deletes the
        // mesh once the last test has run.
        mesh_ = test::BakeScene(&error).release();
        ASSERT_NE(mesh_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }

    // Advances in fixed steps until the follower has no path; returns the steps taken.
    int RunToArrival(int maxSteps = 10000) {
        int steps = 0;
        // The step limit turns a follower that never arrives into a failed check in the caller
        // instead of a hang. 10000 steps are 200 simulated seconds.
        while (follower_.HasPath() && steps < maxSteps) {
            follower_.Advance(kStep, position_, rotation_);
            ++steps;
        }
        return steps;
    }

    static NavMesh* mesh_;
    NavPathFollower follower_;
    Vector3 position_{-5, 0, 0};
    Quaternion rotation_{1, 0, 0, 0};
};

NavMesh* NavPathFollowerTest::mesh_ = nullptr;

TEST_F(NavPathFollowerTest, WalksAroundTheWallAndArrivesOnTime) {
    const Vector3 target(5, 0, 0);
    ASSERT_TRUE(follower_.SetDestination(*mesh_, position_, target));
    EXPECT_TRUE(follower_.HasPath());
    EXPECT_FALSE(follower_.IsPathPending());
    EXPECT_FALSE(follower_.IsPathPartial());
    const float length = follower_.GetRemainingDistance();
    // The straight line is 10 units but the wall blocks it. Touching the wall's bare corners would
    // take 2 * sqrt(4.5² + 5²) + 1, about 14.45, so more than 15 also demands clearance around the
    // wall.
    EXPECT_GT(length, 15.0f);

    int steps = 0;
    float previous = length;
    while (follower_.HasPath() && steps < 10000) {
        follower_.Advance(kStep, position_, rotation_);
        ++steps;
        float remaining = follower_.GetRemainingDistance();
        ASSERT_LT(remaining, previous) << "step " << steps;
        previous = remaining;
        // The arriving step is left out because it may cover less than speed * kStep.
        if (follower_.HasPath()) {
            EXPECT_NEAR(glm::length(follower_.GetVelocity()), follower_.GetSpeed(), 1e-3f);
        }
    }
    EXPECT_EQ(follower_.GetRemainingDistance(), 0.0f);
    EXPECT_NEAR(glm::distance(position_, target), 0.0f, 0.05f);
    // The position must equal the follower's own destination exactly, while the requested target
    // only has to be within 0.05. That leaves room for fitting the destination to the mesh.
    EXPECT_EQ(position_, follower_.GetDestination());
    // Arrival falls on a whole step, so the time taken may differ from length / speed by up to one
    // step.
    EXPECT_NEAR(steps * kStep, length / follower_.GetSpeed(), kStep);

    // After arrival it stands still.
    Vector3 arrived = position_;
    follower_.Advance(kStep, position_, rotation_);
    EXPECT_EQ(position_, arrived);
    EXPECT_EQ(follower_.GetVelocity(), Vector3(0.0f));
}

TEST_F(NavPathFollowerTest, OneLongStepPassesEveryCornerWithoutCuttingThem) {
    ASSERT_TRUE(follower_.SetDestination(*mesh_, position_, {5, 0, 0}));
    const float length = follower_.GetRemainingDistance();
    // At this speed one second covers exactly half the path. The scene is symmetric about x = 0,
    // so the halfway point lies beside the wall's end, and a step that cut the corner would leave
    // z too small. The absolute value allows either end of the wall.
    follower_.SetSpeed(length / 2.0f);
    follower_.Advance(1.0f, position_, rotation_);
    EXPECT_NEAR(follower_.GetRemainingDistance(), length / 2.0f, 1e-3f);
    EXPECT_GT(std::abs(position_.z), test::kWallHalfZ) << "halfway is past the end of the wall";
    // Five seconds would cover 2.5 path lengths with only half a length left, so the surplus must
    // be dropped at the destination.
    follower_.Advance(5.0f, position_, rotation_);
    EXPECT_FALSE(follower_.HasPath());
    EXPECT_NEAR(glm::distance(position_, Vector3(5, 0, 0)), 0.0f, 0.05f);
}

TEST_F(NavPathFollowerTest, StopHaltsAndResumeContinues) {
    ASSERT_TRUE(follower_.SetDestination(*mesh_, position_, {5, 0, 0}));
    for (int i = 0; i < 25; ++i) follower_.Advance(kStep, position_, rotation_);
    const float remaining = follower_.GetRemainingDistance();

    // Stopping is a pause, not a reset: pose, path and remaining distance stay exactly as they
    // were, and only the velocity drops to zero.
    follower_.Stop();
    EXPECT_TRUE(follower_.IsStopped());
    const Vector3 stoppedAt = position_;
    const Quaternion facing = rotation_;
    for (int i = 0; i < 25; ++i) follower_.Advance(kStep, position_, rotation_);
    EXPECT_EQ(position_, stoppedAt);
    EXPECT_EQ(rotation_, facing);
    EXPECT_EQ(follower_.GetVelocity(), Vector3(0.0f));
    EXPECT_TRUE(follower_.HasPath());
    EXPECT_EQ(follower_.GetRemainingDistance(), remaining);

    // A new destination while stopped does not restart the follower.
    ASSERT_TRUE(follower_.SetDestination(*mesh_, position_, {5, 0, 0}));
    follower_.Advance(kStep, position_, rotation_);
    EXPECT_EQ(position_, stoppedAt);

    follower_.Resume();
    EXPECT_FALSE(follower_.IsStopped());
    follower_.Advance(kStep, position_, rotation_);
    // Straight-line distance equals distance walked only while the step passes no corner.
    EXPECT_NEAR(glm::distance(position_, stoppedAt), follower_.GetSpeed() * kStep, 1e-3f);
    RunToArrival();
    EXPECT_NEAR(glm::distance(position_, Vector3(5, 0, 0)), 0.0f, 0.05f);
}

TEST_F(NavPathFollowerTest, TurnsToFaceTheMotionAtAngularSpeed) {
    struct Case {
        Vector3 direction;
        float yaw;
    };
    // Yaw 0 faces +Z and 90 faces +X. The targets lie 4 units from (-5, 0, 7), clear of the wall,
    // so each path is one straight line and the final heading is the case's direction.
    const Case cases[] = {{{1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{-1, 0, 0}, 270}, {{1, 0, -1}, 135}};
    for (const Case& c : cases) {
        NavPathFollower follower;
        follower.SetSpeed(2.0f);
        // The 4 unit walk at speed 2 lasts 2 seconds, enough for 240 degrees. The longest turn is
        // 180 degrees, or 1.5 seconds, so it ends before arrival.
        follower.SetAngularSpeed(120.0f);
        Vector3 position(-5, 0, 7);
        Quaternion rotation(1, 0, 0, 0);
        const Vector3 target = position + Normalized(c.direction) * 4.0f;
        ASSERT_TRUE(follower.SetDestination(*mesh_, position, target));
        follower.Advance(kStep, position, rotation);
        // One step turns by at most 120 * 0.02 degrees.
        EXPECT_NEAR(AngleBetween(rotation, Quaternion(1, 0, 0, 0)), 2.4f, 0.05f) << c.yaw;
        // The turn goes the shorter way round: toward +X for yaws below 180, else toward -X.
        Vector3 forward = rotation * Vector3(0, 0, 1);
        // At 180 degrees both ways round are equally short, so the side is left open.
        if (c.yaw != 180) {
            EXPECT_EQ(forward.x > 0, c.yaw < 180) << c.yaw;
        }
        for (int i = 0; i < 1000 && follower.HasPath(); ++i) {
            follower.Advance(kStep, position, rotation);
        }
        ASSERT_FALSE(follower.HasPath());
        // The left turn is expected as 270, not -90, so the comparison relies on yaw being
        // reported as a positive angle.
        EXPECT_NEAR(ToEulerDegrees(rotation).y, c.yaw, 0.5f);
        EXPECT_LT(AngleBetween(rotation * Vector3(0, 0, 1), c.direction), 0.5f) << c.yaw;
        // Facing stays as it was when the motion ended.
        Quaternion arrived = rotation;
        follower.Advance(kStep, position, rotation);
        EXPECT_EQ(rotation, arrived);
    }
}

TEST_F(NavPathFollowerTest, StoppingDistanceEndsThePathEarly) {
    follower_.SetStoppingDistance(1.0f);
    // The line z = -8 passes beyond the wall's end at z = -5, so the path runs along x and stops
    // at 5 - 1 = 4.
    position_ = Vector3(-5, 0, -8);
    ASSERT_TRUE(follower_.SetDestination(*mesh_, position_, {5, 0, -8}));
    RunToArrival();
    EXPECT_FALSE(follower_.HasPath());
    EXPECT_NEAR(position_.x, 4.0f, 1e-3f);
}

TEST_F(NavPathFollowerTest, DestinationsThatCannotBeReachedFully) {
    // The platform has mesh but no link to the floor. SetDestination still succeeds, and the path
    // ends at the floor's edge, drawn in by the agent radius.
    ASSERT_TRUE(follower_.SetDestination(*mesh_, position_, test::kPlatformCenter));
    EXPECT_TRUE(follower_.IsPathPartial());
    RunToArrival();
    EXPECT_NEAR(position_.x, test::kFloorHalf - NavMeshSettings{}.agentRadius, 0.15f);

    // No mesh near the target: refused, and the current path is kept.
    ASSERT_TRUE(follower_.SetDestination(*mesh_, position_, {-5, 0, -5}));
    // Copied before the refused call, so the comparison can show that the corners did not change.
    const std::vector<Vector3> corners = follower_.GetCorners();
    EXPECT_FALSE(follower_.SetDestination(*mesh_, position_, {60, 0, 0}));
    EXPECT_TRUE(follower_.HasPath());
    EXPECT_EQ(follower_.GetCorners(), corners);

    follower_.ResetPath();
    EXPECT_FALSE(follower_.HasPath());
    EXPECT_EQ(follower_.GetRemainingDistance(), 0.0f);
}

TEST(NavPathFollower, RefusesBadTuningWithAWarning) {
    int warnings = 0;
    // The sink holds a reference to the local counter, so it must be removed before this scope
    // ends.
    std::uint64_t sink = Log::AddSink([&](LogChannel channel, const std::string&) {
        if (channel == LogChannel::Warning) ++warnings;
    });
    NavPathFollower follower;
    follower.SetSpeed(2.0f);
    follower.SetSpeed(-1.0f);
    follower.SetSpeed(std::nanf(""));
    follower.SetAngularSpeed(INFINITY);
    follower.SetStoppingDistance(-0.5f);
    Log::RemoveSink(sink);
    // One warning for each refused value: negative speed, NaN speed, infinite angular speed and
    // negative stopping distance. The first SetSpeed is valid and adds none.
    EXPECT_EQ(warnings, 4);
    // A refused value leaves the earlier one in place: the 2 set above, and the defaults 360 and 0
    // for the two settings that never got a valid value.
    EXPECT_EQ(follower.GetSpeed(), 2.0f);
    EXPECT_EQ(follower.GetAngularSpeed(), 360.0f);
    EXPECT_EQ(follower.GetStoppingDistance(), 0.0f);
}

}  // namespace
}  // namespace nw
