/*
 * Checks the static physics queries, the layer names and the loading of physics settings against a
 * running test engine. The fixture tests use the shipped settings, which the fixture writes before
 * installing physics. The settings tests build their own engine and follow the same order:
 * register the types, write the settings file if there is one, then call InstallPhysics, which
 * reads it. Queries and layer lookups take no engine argument, so they answer for the physics
 * installed last.
 */
#include <gtest/gtest.h>

#include "platform/core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSubsystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsEngineFixture.h"

namespace nw::test {
namespace {

using PhysicsFacadeTest = PhysicsEngineTest;

// The size is the full edge length, not half of it: a size of 1 centred at y = 1 spans 0.5 to 1.5.
// The returned pointer lets a test compare query results by identity.
BoxCollider* AddBox(Entity& e, const Vector3& size, bool trigger = false) {
    auto* box = e.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

TEST_F(PhysicsFacadeTest, RaycastsAndOverlapsReportCollidersByMaskAndTriggerPolicy) {
    // Stacks three boxes on the y axis: floor top at 0, crate from 0.5 to 1.5, sensor from 2.5 to
    // 3.5. The expected heights and distances below follow from these spans.
    Entity& floor = Make("Floor", {0, -0.5f, 0});
    BoxCollider* floorBox = AddBox(floor, {10, 1, 10});
    Entity& crate = Make("Crate", {0, 1, 0}, LayerMask::NameToLayer("Obstacle"));
    BoxCollider* crateBox = AddBox(crate, {1, 1, 1});
    Entity& sensor = Make("Sensor", {0, 3, 0}, LayerMask::NameToLayer("Trigger"));
    BoxCollider* sensorBox = AddBox(sensor, {1, 1, 1}, true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, sensorBox);
    EXPECT_EQ(hit.entity, &sensor);
    // The ray starts at y = 10 and meets the sensor's top at 3.5, hence 6.5. A trigger counts as a
    // hit here because no policy was passed and the global setting allows it.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    struct Case {
        std::uint32_t mask;
        QueryTriggerInteraction query;
        bool globalHitsTriggers;
        Collider* expected;
    };
    const std::uint32_t noObstacles = ~LayerMask::GetMask({"Obstacle"});
    // Ignore and Collide each override a global flag set the opposite way, and UseGlobal follows
    // it. Masking out the crate's layer lets the ray reach the floor, and an empty mask hits
    // nothing even with triggers included.
    for (const Case& c : {
             Case{Physics::AllLayers, QueryTriggerInteraction::Ignore, true, crateBox},
             Case{noObstacles, QueryTriggerInteraction::Ignore, true, floorBox},
             Case{Physics::AllLayers, QueryTriggerInteraction::UseGlobal, false, crateBox},
             Case{Physics::AllLayers, QueryTriggerInteraction::Collide, false, sensorBox},
             Case{0u, QueryTriggerInteraction::Collide, true, nullptr},
         }) {
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit h;
        const bool found = Physics::Raycast({0, 10, 0}, {0, -1, 0}, h, 100, c.mask, c.query);
        EXPECT_EQ(found ? h.collider : nullptr, c.expected);
    }
    // Restored because the RaycastAll and overlap checks below rely on the global policy to find
    // the sensor.
    Physics::SetQueriesHitTriggers(true);
    // A reach of 5 from y = 10 ends at y = 5, short of the sensor's top at 3.5.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5.0f));

    const auto all = Physics::RaycastAll({0, 10, 0}, {0, -1, 0});
    ASSERT_EQ(all.size(), 3u);
    // Hits must come nearest first, at distances 6.5, 8.5 and 10.
    EXPECT_EQ(all[0].collider, sensorBox);
    EXPECT_EQ(all[1].collider, crateBox);
    EXPECT_EQ(all[2].collider, floorBox);

    // The sphere spans y 0.4 to 1.6, so it misses both the floor below and the sensor above.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 0.6f), std::vector<Collider*>{crateBox});
    // The second argument is half extents: 2 ± 1.6 spans 0.4 to 3.6, reaching crate and sensor but
    // not the floor. The comparison also fixes the order of the results.
    EXPECT_EQ(Physics::OverlapBox({0, 2, 0}, {0.4f, 1.6f, 0.4f}),
              (std::vector<Collider*>{crateBox, sensorBox}));
    EXPECT_EQ(Physics::OverlapBox({0, 2, 0}, {0.4f, 1.6f, 0.4f}, Quaternion(1, 0, 0, 0),
                                  Physics::AllLayers, QueryTriggerInteraction::Ignore),
              std::vector<Collider*>{crateBox});
}

TEST_F(PhysicsFacadeTest, StaticCollidersFollowTheirMovedTransforms) {
    Entity& platform = Make("Platform", {0, 0, 0});
    // The collider sits on the child, while only the parent is moved later, so the test covers a
    // change inherited through the hierarchy.
    Entity& step = Make("Step", {0, 0.5f, 0}, 0, &platform);
    AddBox(step, {1, 0.2f, 1});
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));

    platform.GetTransform().SetPosition({5, 0, 0});
    // The move is made on the transform alone; the frames give physics the chance to take it over
    // before the next query.
    engine.RunFrames(2);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, hit));
    // The step's centre stays at 0.5 and half its height is 0.1, so its top is at 0.6.
    EXPECT_NEAR(hit.point.y, 0.6f, 1e-3f);

    // A static trigger moved onto a body reports the overlap.
    Entity& ball = Make("Ball", {-5, 0, 0});
    // Kinematic, so gravity does not pull the ball away from the spot where the zone will be
    // placed.
    ball.AddComponent<Rigidbody>()->SetIsKinematic(true);
    AddBox(ball, {0.5f, 0.5f, 0.5f});
    Entity& zone = Make("Zone", {10, 0, 0});
    AddBox(zone, {1, 1, 1}, true);
    zone.AddComponent<TriggerProbe>()->label = "zone";
    engine.RunFrames(2);
    // Zone and ball are still 15 units apart, so an entry here would mean a false overlap.
    EXPECT_TRUE(TriggerJournal().empty());
    zone.GetTransform().SetPosition({-5, 0, 0});
    engine.RunFrames(2);
    // Must be fatal, since calling front() on an empty journal is undefined. Only the first entry
    // is compared, because further frames may add Stay entries after it.
    ASSERT_FALSE(TriggerJournal().empty());
    EXPECT_EQ(TriggerJournal().front(), "zone.Enter(Ball)");
}

TEST_F(PhysicsFacadeTest, ShippedSettingsNameTheLayersAndKeepRagdollsOffCharacters) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Hackable"), 11);
    EXPECT_EQ(LayerMask::NameToLayer("Ragdoll"), 14);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // An unknown name adds no bit, so the mask is 256 | 512 = 768 and not an error value.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Enemy", "Nope"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(LayerMask::LayerToName(13), "Remote");
    EXPECT_EQ(LayerMask::LayerToName(1), "");
    // Layers run from 0 to 31. An index past the end gets the same answer as the unnamed layer 1.
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(14, 8));
    // Layer 14 is given second here and first above, so the lookup is tried both ways round.
    // Layers 8 and 9 must still collide with each other.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 14));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(14, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_EQ(Physics::GetGravity(), Vector3(0, -9.81f, 0));
}

TEST(PhysicsSettingsTest, BadEntriesAreReportedByPlaceAndTheRestApplies) {
    RegisterPhysicsTestTypes();
    // Declared before the engine, so it also captures what the engine logs while starting and is
    // destroyed after it.
    LogCapture log;
    TestEngine engine;
    engine.GetAssets().Write("resources/ProjectSettings/PhysicsSettings.json", R"({
        "type": "PhysicsSettings", "gravity": [0, -5, 0], "layers": ["Default", "Crates"],
        "ignoreLayerCollisions": [{"a": 1, "b": 2}, {"a": 40, "b": 1}]})");
    InstallPhysics(engine.Get());
    // The message gives the index within the list, so the second pair is entry 1. Pair 0 and the
    // gravity must still apply.
    EXPECT_TRUE(log.Contains(
        "ProjectSettings/PhysicsSettings: ignoreLayerCollisions[1]: layer 40 is outside 0..31"))
        << (log.GetLines().empty() ? "" : log.GetLines().front());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(1, 2));
    EXPECT_EQ(Physics::GetGravity(), Vector3(0, -5, 0));
    EXPECT_EQ(LayerMask::NameToLayer("Crates"), 1);
    // The file's layer list replaces the default names instead of adding to them: without a file,
    // UI is layer 5.
    EXPECT_EQ(LayerMask::NameToLayer("UI"), -1);
}

TEST(PhysicsSettingsTest, AnUnreadableSettingsFileIsReportedToTheCaller) {
    // The first text is valid JSON with a wrong field type, the second is not JSON at all. Both
    // must give the same prefix.
    const struct {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        {"wrong field type", R"({"type": "PhysicsSettings", "gravity": "down"})",
         "ProjectSettings/PhysicsSettings: could not be read: "},
        {"syntax", R"({"type": "PhysicsSettings",, })",
         "ProjectSettings/PhysicsSettings: could not be read: "},
    };
    for (const auto& c : cases) {
        RegisterPhysicsTestTypes();
        LogCapture log;
        TestEngine engine;
        engine.GetAssets().Write("resources/ProjectSettings/PhysicsSettings.json", c.text);
        std::string error;
        InstallPhysics(engine.Get(), &error);
        // With a start position of 0, rfind returns 0 only if the error begins with the expected
        // text. The detail after the prefix is left open.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.name << ": " << error;
        // A file that cannot be read still leaves physics installed, with the default gravity.
        EXPECT_EQ(Physics::GetGravity(), Vector3(0, -9.81f, 0)) << c.name;
    }
    // A readable file gives no error, even with entries that were refused one by one.
    RegisterPhysicsTestTypes();
    LogCapture log;
    TestEngine engine;
    engine.GetAssets().Write(
        "resources/ProjectSettings/PhysicsSettings.json",
        R"({"type": "PhysicsSettings", "ignoreLayerCollisions": [{"a": 40, "b": 1}]})");
    std::string error;
    InstallPhysics(engine.Get(), &error);
    // The error string is kept for a file that fails as a whole; a refused pair such as layer 40
    // goes to the log instead.
    EXPECT_EQ(error, "");
}

TEST(PhysicsSettingsTest, WithoutASettingsFileTheDefaultsApplySilently) {
    RegisterPhysicsTestTypes();
    LogCapture log;
    TestEngine engine;
    PhysicsSubsystem& physics = InstallPhysics(engine.Get());
    // A second install returns the existing subsystem and logs a notice. That notice must be the
    // only line, which shows that the absent file itself was not reported.
    EXPECT_EQ(&InstallPhysics(engine.Get()), &physics);
    EXPECT_TRUE(log.Contains("already has physics"));
    EXPECT_EQ(log.GetLines().size(), 1u);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_TRUE(Physics::GetQueriesHitTriggers());
    // The 14 and 8 exclusion comes from the shipped settings, not from the defaults, so without a
    // file the pair collides.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(14, 8));
}

}  // namespace
}  // namespace nw::test
