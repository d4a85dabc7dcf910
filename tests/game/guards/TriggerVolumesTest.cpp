/*
 * Covers four small gameplay components: a trigger that filters colliders by layer mask, a box
 * overlap query, a rotator and a one-shot flag. For the trigger, a kinematic probe is moved into
 * and out of a box while listeners journal entries and exits and count stays. The query, rotator
 * and flag are instead asked directly for their result. Physics tests run frames after placing or
 * moving things, so that the simulation has picked up the new positions before anything is
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/guards/GameGuardsTypes.h"
#include "game/guards/OverlapBox.h"
#include "game/guards/Rotator.h"
#include "game/guards/TriggerBool.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// A static trigger box at the origin with a CustomTrigger whose events are journalled, and a
// kinematic probe (a body with a sphere collider) moved in and out of it by the test.
class CustomTriggerTest : public ::testing::Test {
protected:
    CustomTriggerTest() {
        RegisterGameGuardsTypes();
        InstallPhysics(engine.Get());
    }

    // Builds a box reaching 1 unit from the origin along each axis. Bit n of the mask admits layer
    // n. The listeners are attached before any frame runs, so no event goes unrecorded.
    CustomTrigger& MakeZone(std::uint32_t mask) {
        Entity& zone = Entity::Create("Zone");
        auto* box = zone.AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2, 2, 2});
        auto* trigger = zone.AddComponent<CustomTrigger>();
        trigger->SetLayers(mask);
        Listen(*trigger);
        return *trigger;
    }
    // Entries and exits are logged by name and in order. Stays are only counted, since their
    // number depends on how many frames the probe spends inside.
    void Listen(CustomTrigger& trigger) {
        auto name = [](Collider* c) { return c ? c->GetEntity().GetName() : std::string("null"); };
        // The name helper is captured by copy because the listeners outlive this function.
        trigger.OnEnter.AddListener(
            [this, name](Collider* c) { journal.push_back("Enter " + name(c)); });
        trigger.OnStay.AddListener([this](Collider*) { ++stays; });
        trigger.OnExit.AddListener(
            [this, name](Collider* c) { journal.push_back("Exit " + name(c)); });
    }
    // A kinematic body on bodyLayer far away, with its collider on a child on colliderLayer.
    Entity& MakeProbe(int bodyLayer, int colliderLayer, const std::string& part = "Part") {
        Entity& body = Entity::Create("Body");
        body.SetLayer(bodyLayer);
        body.GetTransform().SetPosition({10, 0, 0});
        body.AddComponent<Rigidbody>()->SetIsKinematic(true);
        Entity& child = Entity::Create(part, &body);
        child.SetLayer(colliderLayer);
        child.AddComponent<SphereCollider>()->SetRadius(0.25f);
        return body;
    }
    // Sets the position at once, then runs a few frames so that physics can notice the change and
    // raise its events.
    void MoveTo(Entity& e, const Vector3& p, int frames = 3) {
        e.GetTransform().SetPosition(p);
        engine.RunFrames(frames);
    }

    TestEngine engine;
    std::vector<std::string> journal;
    int stays = 0;
};

TEST_F(CustomTriggerTest, OnlyCollidersOnLayersOfTheMaskAreReported) {
    struct Case {
        std::uint32_t mask;
        int layer;
        bool reported;
    };
    // Layers 0 and 31 test both ends of the 32-bit mask, and the shifts use 1u so that bit 31 is
    // well defined. In the last case the mask has bits 8 and 12, and layer 12 matches the second.
    const Case cases[] = {
        {0u, 0, false},        {0u, 31, false},    {1u << 31, 31, true},
        {1u << 31, 30, false}, {1u << 8, 8, true}, {1u << 8, 9, false},
        {~0u, 0, true},        {~0u, 31, true},    {(1u << 8) | (1u << 12), 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mask=" << c.mask << " layer=" << c.layer);
        journal.clear();
        stays = 0;
        // An empty scene removes the zone and probe of the previous case, which would otherwise
        // add their own events.
        engine.LoadScene(R"({"entities": []})");
        MakeZone(c.mask);
        Entity& probe = MakeProbe(c.layer, c.layer);
        engine.RunFrames(1);
        MoveTo(probe, {0, 0, 0});
        MoveTo(probe, {10, 0, 0});
        if (c.reported) {
            // One entry and one exit are expected, however many frames the probe stays inside.
            EXPECT_EQ(journal, (std::vector<std::string>{"Enter Part", "Exit Part"}));
            EXPECT_GT(stays, 0);
        } else {
            EXPECT_TRUE(journal.empty());
            EXPECT_EQ(stays, 0);
        }
    }
}

TEST_F(CustomTriggerTest, TheLayerTestedIsTheCollidersOwnNotItsBodys) {
    MakeZone(1u << 8);
    Entity& accepted = MakeProbe(0, 8, "Accepted");
    Entity& refused = MakeProbe(8, 0, "Refused");
    engine.RunFrames(1);
    MoveTo(accepted, {0, 0, 0});
    // At z = 0.5 with radius 0.25 the sphere reaches 0.75, still within the box, so only its layer
    // can keep it out.
    MoveTo(refused, {0, 0, 0.5f});
    EXPECT_EQ(journal, std::vector<std::string>{"Enter Accepted"});
}

TEST_F(CustomTriggerTest, AMaskChangedWhileInsideIsAppliedToTheExit) {
    CustomTrigger& zone = MakeZone(1u << 8);
    Entity& probe = MakeProbe(8, 8);
    engine.RunFrames(1);
    MoveTo(probe, {0, 0, 0});
    ASSERT_EQ(journal, std::vector<std::string>{"Enter Part"});
    // The mask is consulted for each event and not remembered from the entry. A listener can
    // therefore see an entry with no matching exit when the mask changes in between.
    zone.SetLayers(1u << 9);
    EXPECT_EQ(zone.GetLayers(), 1u << 9);
    // Clears the stays counted while the old mask still admitted the probe.
    stays = 0;
    engine.RunFrames(3);
    EXPECT_EQ(stays, 0);
    MoveTo(probe, {10, 0, 0});
    EXPECT_EQ(journal, std::vector<std::string>{"Enter Part"});
}

TEST_F(CustomTriggerTest, LevelDataSetsTheMaskAsALayerListAndBindsListeners) {
    engine.LoadScene(R"({"entities": [
      {"name": "Zone", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "CustomTrigger", "layers": [31, 8],
         "OnEnter": [{"target": "Lamp", "call": "SetActive", "arg": false}]}]},
      {"name": "Lamp"},
      {"name": "Probe", "layer": 31, "position": [10, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "SphereCollider", "radius": 0.25}]}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    auto* trigger = scene.Find("Zone")->GetComponent<CustomTrigger>();
    ASSERT_NE(trigger, nullptr);
    // The list holds layer numbers, not a mask: 31 and 8 become bits 31 and 8, and their order
    // makes no difference.
    EXPECT_EQ(trigger->GetLayers(), (1u << 31) | (1u << 8));
    engine.RunFrames(1);
    EXPECT_TRUE(scene.Find("Lamp")->IsActiveSelf());
    MoveTo(*scene.Find("Probe"), {0, 0, 0});
    // The lamp goes dark only if the listener bound in the level data ran with its false argument.
    EXPECT_FALSE(scene.Find("Lamp")->IsActiveSelf());
}

TEST_F(CustomTriggerTest, OverlapBoxTestsTheUnrotatedBoxOfTheEntitysScale) {
    Entity& box = Entity::Create("Query");
    box.GetTransform().SetLocalScale({2, 2, 2});
    box.GetTransform().SetEulerAngles({0, 45, 0});
    auto* query = box.AddComponent<OverlapBox>();
    // Inside the unrotated box only / inside the rotated box only / on another layer.
    auto ball = [](const std::string& name, const Vector3& p, int layer) {
        Entity& e = Entity::Create(name);
        e.SetLayer(layer);
        e.GetTransform().SetPosition(p);
        e.AddComponent<SphereCollider>()->SetRadius(0.05f);
    };
    // Scale 2 gives a half-size of 1. At (0.9, 0.9) this ball is inside the unrotated box, but a
    // box turned 45 degrees needs |x| + |z| of at most 1.41 and this has 1.8.
    ball("Corner", {0.9f, 0, 0.9f}, 8);
    // At x = 1.3 this ball is outside the unrotated box, even with its 0.05 radius, but would be
    // inside the turned one, whose corner reaches 1.41.
    ball("Tip", {1.3f, 0, 0}, 8);
    ball("Other", {0, 0, 0}, 9);
    engine.RunFrames(1);

    auto names = [&](std::uint32_t mask) {
        std::vector<std::string> out;
        for (Collider* c : query->GetCollidingObjects(mask))
            out.push_back(c->GetEntity().GetName());
        // Sorted so that the comparison does not depend on the order in which the query returns
        // colliders.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(1u << 8), std::vector<std::string>{"Corner"});
    EXPECT_EQ(names((1u << 8) | (1u << 9)), (std::vector<std::string>{"Corner", "Other"}));
    EXPECT_TRUE(names(1u << 3).empty());
}

TEST(RotatorTest, SpinsAboutItsOwnAxesOnlyWhileEnabledAndNonZero) {
    TestEngine engine;
    RegisterGameGuardsTypes();
    Entity& e = Entity::Create("Wheel");
    e.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto* rotator = e.AddComponent<Rotator>();
    const Quaternion start = e.GetTransform().GetLocalRotation();

    engine.RunSeconds(0.5f);
    // The dot product of two equal unit quaternions is 1. The rotator is enabled here, but its
    // EulerAngles have not been set, so nothing may turn.
    EXPECT_NEAR(glm::dot(e.GetTransform().GetLocalRotation(), start), 1.0f, 1e-6f);

    rotator->EulerAngles = {90, 0, 0};
    rotator->SetEnabled(false);
    engine.RunSeconds(0.5f);
    EXPECT_NEAR(glm::dot(e.GetTransform().GetLocalRotation(), start), 1.0f, 1e-6f);

    // One second at 90 deg/s about the wheel's own x axis (which the 90 deg yaw turned to
    // world -z): the wheel's forward ends up pointing straight down.
    rotator->SetEnabled(true);
    engine.RunSeconds(1.0f);
    const Vector3 forward = e.GetTransform().GetForward();
    // The tolerance allows about 18 degrees of error around straight down, since cos(18) is about
    // 0.95, while one frame turns the wheel by just 1.5 degrees.
    EXPECT_NEAR(forward.y, -1.0f, 0.05f);
}

// Reading the flag also clears it, so one set gives a single true. Setting it to false before it
// is read cancels the pending true.
TEST(TriggerBoolTest, ASetFlagReadsTrueOnce) {
    TriggerBool flag;
    EXPECT_FALSE(flag.GetTrigger());
    flag.SetTrigger(true);
    EXPECT_TRUE(flag.GetTrigger());
    EXPECT_FALSE(flag.GetTrigger());
    flag.SetTrigger(true);
    flag.SetTrigger(false);
    EXPECT_FALSE(flag.GetTrigger());
}

}  // namespace
}  // namespace nw::test
