/*
 * Walks NavMeshAgents through small levels frame by frame and compares their position, velocity
 * and arrival time with the path they planned. Loading a level also bakes its mesh, so a test
 * loads first, then sets a destination, and only then reads the path or steps the engine. The path
 * length read before walking, divided by the agent's speed, gives the expected travel time on the
 * engine's clock. The determinism test builds its own engines in place of the fixture's, so that
 * two whole runs can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/navigation/NavEngineFixture.h"

namespace nw::test {
namespace {

// Frame length the timing checks reckon with. An arrival shows only once a frame has run, so the
// tolerance of 1.5 frames, 25 ms, covers that rounding.
constexpr float kFrame = 1.0f / 60.0f;
// Mirrors the guard's start at (-5, 0, 0) across the wall. The straight line is 10 long and
// blocked; a way round touching the wall's corners is 2 * sqrt(4.5^2 + 5^2) + 1, about 14.45,
// which is why lengths above 14 prove a detour.
const Vector3 kTarget(5, 0, 0);

using NavMeshAgentTest = NavEngineTest;

// Leaves height out of arrival checks, since the mesh may lie up to 0.06 off the floor's y = 0.
Vector3 Horizontal(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

// Heading in degrees from +Z toward +X, in [-180, 180]. Facing -X gives atan2(-1, 0) = -90.
float Yaw(const Entity& e) {
    const Vector3 f = e.GetTransform().GetForward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Counts the trigger enters its entity sees.
class EnterCounter : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallAndArrivesInLengthOverSpeedSeconds) {
    Load(StandardLevel());
    ASSERT_NE(navigation->GetNavMesh(), nullptr) << navigation->GetLastError();
    Entity& guard = Find("Guard");
    NavMeshAgent& agent = Agent();

    // Planning ends within the call: the path can be read before another frame runs.
    ASSERT_TRUE(agent.SetDestination(kTarget));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_FALSE(agent.IsPathPending());
    EXPECT_FALSE(agent.IsPathPartial());
    const float length = agent.GetRemainingDistance();
    EXPECT_GT(length, 14.0f) << "the path goes round the wall";

    const float start = Time::GetTime();
    float previous = length;
    int frames = 0;
    // The frame cap ends the loop if the agent never arrives; the checks after it then fail
    // instead of the test hanging.
    while (agent.HasPath() && frames < 1000) {
        engine.RunFrames(1);
        ++frames;
        const Vector3 p = guard.GetTransform().GetPosition();
        ASSERT_FALSE(InsideWall(p, 0.3f)) << "frame " << frames << " at " << p.x << ", " << p.z;
        EXPECT_NEAR(p.y, 0.0f, 0.06f) << "frame " << frames;
        const float remaining = agent.GetRemainingDistance();
        // Strictly less, so a frame without progress fails as much as a step backward.
        ASSERT_LT(remaining, previous) << "frame " << frames;
        previous = remaining;
        // The frame of arrival is left out, because the path is gone by then and the velocity need
        // not be at full speed.
        if (agent.HasPath()) {
            EXPECT_NEAR(glm::length(agent.GetVelocity()), agent.GetSpeed(), 1e-3f);
        }
    }
    EXPECT_NEAR(Time::GetTime() - start, length / agent.GetSpeed(), 1.5f * kFrame);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.GetRemainingDistance(), 0.0f);
    const Vector3 arrived = guard.GetTransform().GetPosition();
    EXPECT_LT(glm::length(Horizontal(arrived - kTarget)), 0.01f);
    // Compared in full 3D, unlike the check against kTarget: the destination must match the place
    // reached on the mesh, height included.
    EXPECT_LT(glm::distance(agent.GetDestination(), arrived), 1e-4f);

    // Further frames after arrival must neither drift the guard nor leave it a velocity, hence the
    // exact comparisons.
    engine.RunFrames(3);
    EXPECT_EQ(guard.GetTransform().GetPosition(), arrived);
    EXPECT_EQ(agent.GetVelocity(), Vector3(0.0f));
}

TEST_F(NavMeshAgentTest, StopHaltsTheAgentOnItsPathAndResumeContinues) {
    Load(StandardLevel());
    Entity& guard = Find("Guard");
    NavMeshAgent& agent = Agent();
    ASSERT_TRUE(agent.SetDestination(kTarget));
    const float length = agent.GetRemainingDistance();
    engine.RunSeconds(1.0f);

    agent.Stop();
    EXPECT_TRUE(agent.IsStopped());
    const Vector3 stoppedAt = guard.GetTransform().GetPosition();
    const float remaining = agent.GetRemainingDistance();
    // One second at full speed covers GetSpeed() units, so that much is gone from the path.
    EXPECT_NEAR(remaining, length - agent.GetSpeed(), 0.1f);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(guard.GetTransform().GetPosition(), stoppedAt);
    EXPECT_EQ(agent.GetVelocity(), Vector3(0.0f));
    EXPECT_TRUE(agent.HasPath());
    // Stopping keeps the path: the remaining distance is the same to the bit after a second of
    // standing still.
    EXPECT_EQ(agent.GetRemainingDistance(), remaining);
    // A new destination does not restart a stopped agent.
    ASSERT_TRUE(agent.SetDestination(kTarget));
    engine.RunFrames(5);
    EXPECT_EQ(guard.GetTransform().GetPosition(), stoppedAt);

    agent.SetIsStopped(false);
    EXPECT_FALSE(agent.IsStopped());
    // The clock is read again here so that the time spent stopped does not count; the rest of the
    // path should take remaining / speed.
    const float resumed = Time::GetTime();
    while (agent.HasPath() && Time::GetTime() < resumed + 10.0f) engine.RunFrames(1);
    EXPECT_NEAR(Time::GetTime() - resumed, remaining / agent.GetSpeed(), 1.5f * kFrame);
    EXPECT_LT(glm::length(Horizontal(guard.GetTransform().GetPosition() - kTarget)), 0.01f);
}

TEST_F(NavMeshAgentTest, TurnsToFaceItsMotionAtItsAngularSpeed) {
    // Both start facing -X, away from the first leg (toward +X, +Z).
    Load(LevelJson({kFloorEntity, kWallEntity, kBakerEntity,
                    R"({"name": "Guard", "position": [-5, 0, 0], "rotation": [0, -90, 0],
                        "components": [{"type": "NavMeshAgent", "angularSpeed": 120}]})",
                    R"({"name": "Statue", "position": [-5, 0, -2], "rotation": [0, -90, 0],
                        "components": [{"type": "NavMeshAgent", "updateRotation": false}]})"}));
    Entity& guard = Find("Guard");
    Entity& statue = Find("Statue");
    const Quaternion statueRotation = statue.GetTransform().GetRotation();
    ASSERT_TRUE(Agent("Guard").SetDestination(kTarget));
    ASSERT_TRUE(Agent("Statue").SetDestination({5, 0, -2}));

    // After a single frame the turn is limited by angularSpeed, not by the heading wanted: from
    // -90 the yaw may reach -88 or -92, depending on the side it turns to, so the size of the
    // change is checked.
    engine.RunFrames(1);
    EXPECT_NEAR(std::abs(Yaw(guard) + 90.0f), 120.0f * kFrame, 0.01f) << "2 degrees a frame";
    // The first leg passes outside the wall's corner at (-0.5, 5), so its yaw is at most
    // atan2(4.5, 5), 42 degrees. Turning there from -90 takes at most 132 degrees, or 1.1 s at 120
    // degrees a second.
    engine.RunSeconds(1.2f);
    const Vector3 heading = Normalized(Horizontal(Agent("Guard").GetVelocity()));
    EXPECT_GT(glm::dot(guard.GetTransform().GetForward(), heading), 0.9999f);
    // The agent turns about the vertical only; its forward direction must not tilt.
    EXPECT_LT(std::abs(guard.GetTransform().GetForward().y), 1e-5f);

    EXPECT_GT(statue.GetTransform().GetPosition().x, -3.0f) << "it walks";
    EXPECT_EQ(statue.GetTransform().GetRotation(), statueRotation) << "but does not turn";
}

TEST_F(NavMeshAgentTest, AMoveByOthersIsTakenUpAndThePathPlannedAgain) {
    Load(StandardLevel());
    Entity& guard = Find("Guard");
    NavMeshAgent& agent = Agent();
    ASSERT_TRUE(agent.SetDestination(kTarget));
    engine.RunSeconds(0.5f);

    // Put on the far side, where the way to the old next corner crosses the wall.
    guard.GetTransform().SetPosition({3, 0, -3});
    engine.RunFrames(1);
    // From (3, 0, -3) the target is sqrt(2^2 + 3^2) = sqrt(13) away with nothing between. The new
    // plan and one frame of walking both happen in the frame just run, so one step is taken off.
    EXPECT_NEAR(agent.GetRemainingDistance(), std::sqrt(13.0f) - agent.GetSpeed() * kFrame, 0.05f);
    while (agent.HasPath() && Time::GetTime() < 10.0f) {
        engine.RunFrames(1);
        ASSERT_FALSE(InsideWall(guard.GetTransform().GetPosition(), 0.0f));
    }
    EXPECT_LT(glm::length(Horizontal(guard.GetTransform().GetPosition() - kTarget)), 0.01f);
}

TEST_F(NavMeshAgentTest, WarpPlacesTheAgentOnTheMeshAtItsBaseOffset) {
    Load(LevelJson({kFloorEntity, kWallEntity, kBakerEntity,
                    R"({"name": "Guard", "position": [-5, 1, 0],
                        "components": [{"type": "NavMeshAgent", "baseOffset": 1}]})"}));
    Entity& guard = Find("Guard");
    NavMeshAgent& agent = Agent();
    ASSERT_TRUE(agent.SetDestination(kTarget));
    engine.RunSeconds(0.5f);

    // The mesh lies at y = 0 and baseOffset is 1, so the guard ends at y = 1, not at the 1.5 asked
    // for. The old path is dropped, and the frames that follow must not pull the guard back to it.
    ASSERT_TRUE(agent.Warp({3, 1.5f, 3}));
    EXPECT_FALSE(agent.HasPath());
    const Vector3 warped = guard.GetTransform().GetPosition();
    EXPECT_NEAR(warped.x, 3.0f, 1e-3f);
    EXPECT_NEAR(warped.y, 1.0f, 0.06f);
    EXPECT_NEAR(warped.z, 3.0f, 1e-3f);
    engine.RunFrames(3);
    EXPECT_EQ(guard.GetTransform().GetPosition(), warped);

    ASSERT_TRUE(agent.SetDestination(kTarget));
    engine.RunSeconds(0.5f);
    EXPECT_NEAR(guard.GetTransform().GetPosition().y, 1.0f, 0.06f);

    LogCapture log;
    EXPECT_FALSE(agent.Warp({50, 0, 50}));
    EXPECT_TRUE(log.Contains("NavMeshAgent on \"Guard\": cannot warp to (50, 0, 50)"));
    EXPECT_TRUE(agent.HasPath()) << "a refused warp changes nothing";
}

TEST_F(NavMeshAgentTest, AKinematicGuardMovesThroughItsBodyAndSetsOffTriggersOnItsWay) {
    // Physics and the component type must be in place before Load, since the level names
    // EnterCounter as a string and expects bodies and triggers to work.
    InstallPhysics(engine.Get());
    RegisterType<EnterCounter, Component>("EnterCounter");
    // The first leg runs from (-5, 0, 0) toward one end of the wall; a zone lies on each.
    const std::string zones[] = {
        R"({"name": "North", "position": [-3, 1, 2.6], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]},
            {"type": "EnterCounter"}]})",
        R"({"name": "South", "position": [-3, 1, -2.6], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]},
            {"type": "EnterCounter"}]})"};
    Load(LevelJson({kFloorEntity, kWallEntity, kBakerEntity, zones[0], zones[1],
                    R"({"name": "Guard", "position": [-5, 0, 0], "components": [
                        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4,
                         "height": 1.8},
                        {"type": "NavMeshAgent"}]})"}));
    ASSERT_NE(navigation->GetNavMesh(), nullptr) << navigation->GetLastError();
    Entity& guard = Find("Guard");
    NavMeshAgent& agent = Agent();
    auto* body = guard.GetComponent<Rigidbody>();

    ASSERT_TRUE(agent.SetDestination(kTarget));
    const float length = agent.GetRemainingDistance();
    // The guard names no layer, just like the walkable floor, so only its Rigidbody keeps the
    // capsule under it out of the bake.
    EXPECT_GT(length, 14.0f) << "the guard's own collider is not baked in";
    const float start = Time::GetTime();
    Vector3 lastVelocity(0.0f);
    while (agent.HasPath() && Time::GetTime() < start + 10.0f) {
        engine.RunFrames(1);
        ASSERT_FALSE(InsideWall(guard.GetTransform().GetPosition(), 0.3f));
        // Kept from the last frame that still had a path, as the velocity after arrival no longer
        // tells the direction of the last leg.
        if (agent.HasPath()) lastVelocity = agent.GetVelocity();
    }
    // The body lags its agent by at most one physics step, not more.
    EXPECT_NEAR(Time::GetTime() - start, length / agent.GetSpeed(), 1.5f * kFrame);
    // The ways round both ends are equally long, so either zone may be crossed. A leg to a corner
    // near (-0.9, 5.4) is at z = 2.6 when x = -3, the middle of a zone. A sum of 1 means one zone
    // was entered, and once only.
    EXPECT_EQ(Find("North").GetComponent<EnterCounter>()->enters +
                  Find("South").GetComponent<EnterCounter>()->enters,
              1);
    // Gives the body time to catch up with its agent before the two positions are compared.
    engine.RunFrames(3);
    const Vector3 arrived = guard.GetTransform().GetPosition();
    EXPECT_LT(glm::length(Horizontal(arrived - kTarget)), 0.01f);
    EXPECT_LT(glm::distance(body->GetPosition(), arrived), 1e-4f);
    EXPECT_GT(glm::dot(guard.GetTransform().GetForward(), Normalized(lastVelocity)), 0.9999f)
        << "it faces its last leg";
}

// One run of the level: a walk with a stop on the way; the guard's position every frame.
std::vector<Vector3> RecordRun() {
    // A local engine, gone when the function returns, so the second run inherits nothing from the
    // first through it.
    TestEngine engine(7);
    InstallNavigation(engine.Get());
    std::string error;
    EXPECT_TRUE(engine.Get().LoadSceneFromText(StandardLevel(), "test", error)) << error;
    Entity* guard = engine.Get().GetActiveScene().Find("Guard");
    auto* agent = guard->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(agent->SetDestination(kTarget));
    std::vector<Vector3> positions;
    // Six seconds at 60 frames each: the agent walks for one, stands from frame 60 to 89, walks
    // on, and is sent elsewhere at frame 200, so stopping, resuming and planning again are all
    // part of the comparison.
    for (int frame = 0; frame < 360; ++frame) {
        if (frame == 60) agent->Stop();
        if (frame == 90) agent->Resume();
        if (frame == 200) agent->SetDestination({-5, 0, -8});
        engine.RunFrames(1);
        positions.push_back(guard->GetTransform().GetPosition());
    }
    return positions;
}

TEST(NavMeshAgentDeterminismTest, IdenticalRunsGiveIdenticalPositions) {
    const std::vector<Vector3> first = RecordRun();
    const std::vector<Vector3> second = RecordRun();
    ASSERT_EQ(first.size(), second.size());
    // Exact equality without tolerance: a difference in the last bit at some frame already breaks
    // determinism.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    // Two runs in which the guard never moved would also be identical; this rules that out.
    EXPECT_NE(first.front(), first.back());
}

}  // namespace
}  // namespace nw::test
