#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/guards/GameGuardsTypes.h"
#include "game/guards/WaypointsPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

constexpr float Tolerance = 1e-3f;

// A path moving "Mover" (at the origin) at 2 units per second through points set by the test.
class WaypointsPathTest : public ::testing::Test {
protected:
    WaypointsPathTest() {
        RegisterGameGuardsTypes();
        mover = &Entity::Create("Mover");
        path = Entity::Create("Path").AddComponent<WaypointsPath>();
        path->objectToMove = mover;
        path->speed = 2;
    }
    Entity& AddPoint(const Vector3& p, float delay) {
        Entity& e = Entity::Create("Point " + std::to_string(path->waypoints.size()));
        e.GetTransform().SetPosition(p);
        path->waypoints.push_back({&e, delay});
        return e;
    }
    Vector3 Position() const { return mover->GetTransform().GetPosition(); }
    // Runs frames until game time reaches t seconds after the start of the test.
    void RunUntil(float t) {
        while (Time::GetTime() < start + t - 1e-4f) engine.RunFrames(1);
    }

    LogCapture log;
    TestEngine engine;
    Entity* mover = nullptr;
    WaypointsPath* path = nullptr;
    float start = 0;
};

TEST_F(WaypointsPathTest, MovesAtConstantSpeedPausesAndLoopsBackToTheFirstPoint) {
    AddPoint({4, 0, 0}, 1);
    AddPoint({4, 0, 2}, 0.5f);
    AddPoint({0, 0, 0}, 0);
    start = Time::GetTime();
    path->StartPath(0);
    RunUntil(1);
    EXPECT_NEAR(Position().x, 2.0f, 0.05f);
    RunUntil(2.1f);
    EXPECT_EQ(Position(), Vector3(4, 0, 0));  // on the point exactly, pausing
    EXPECT_EQ(path->GetCurWaypointIndex(), 0);
    RunUntil(2.9f);
    EXPECT_EQ(Position(), Vector3(4, 0, 0));
    RunUntil(3.6f);
    EXPECT_NEAR(Position().z, 1.1f, 0.1f);  // left the point one frame after 3 s
    EXPECT_EQ(path->GetCurWaypointIndex(), 1);
    // From the second point (reached at 4 s, left at 4.5 s) to the third, then the loop closes.
    RunUntil(7.0f);
    EXPECT_EQ(path->GetCurWaypointIndex(), 0);
    EXPECT_TRUE(path->IsFollowing());
}

TEST_F(WaypointsPathTest, MovingTargetIsReachedAtTheEndOfTheSegmentWhereItIsThen) {
    Entity& target = AddPoint({4, 0, 0}, 5);
    start = Time::GetTime();
    path->StartPath(0);
    RunUntil(1);
    target.GetTransform().SetPosition({4, 0, 4});
    RunUntil(2.05f);
    EXPECT_EQ(Position(), Vector3(4, 0, 4));
}

TEST_F(WaypointsPathTest, StopTakesEffectAfterItsDelayAndStartResumesTowardTheSamePoint) {
    AddPoint({10, 0, 0}, 0);
    AddPoint({0, 0, 0}, 0);
    start = Time::GetTime();
    path->StartPath(0);
    RunUntil(1);
    path->StopPath(0);
    const Vector3 atCall = Position();
    engine.RunFrames(1);  // the stop is not yet in force in the frame of the call
    EXPECT_GT(Position().x, atCall.x);
    engine.RunFrames(1);
    const Vector3 stopped = Position();
    RunUntil(3);
    EXPECT_EQ(Position(), stopped);
    EXPECT_FALSE(path->IsFollowing());

    path->StartPath(0);
    RunUntil(3.5f);
    EXPECT_GT(Position().x, stopped.x);
    EXPECT_EQ(path->GetCurWaypointIndex(), 0);
}

TEST_F(WaypointsPathTest, StartWithinAStopsDelayCancelsItButReachingAPointDoesNot) {
    AddPoint({2, 0, 0}, 0);
    AddPoint({0, 0, 0}, 0);
    start = Time::GetTime();
    path->StartPath(0);
    path->StopPath(1);
    RunUntil(0.5f);
    path->StartPath(0);
    RunUntil(2.5f);
    EXPECT_TRUE(path->IsFollowing());  // the stop never took effect

    // A stop pending while the path reaches a point (at 3 s) still stops it at 3.5 s.
    path->StopPath(1);
    RunUntil(3.6f);
    EXPECT_FALSE(path->IsFollowing());
    const Vector3 stopped = Position();
    RunUntil(4.5f);
    EXPECT_EQ(Position(), stopped);
}

TEST_F(WaypointsPathTest, PathThatCannotBeFollowedIsRefusedWithAnError) {
    path->StartPath(0);
    EXPECT_TRUE(log.Contains("WaypointsPath on \"Path\": there are no waypoints"));
    AddPoint({1, 0, 0}, 0);
    path->speed = 0;
    path->StartPath(0);
    EXPECT_TRUE(log.Contains("speed is 0.000000, expected a number > 0"));
    engine.RunFrames(10);
    EXPECT_EQ(Position(), Vector3(0));
    EXPECT_FALSE(path->IsFollowing());
}

}  // namespace
}  // namespace nw::test
