/*
 * Loads levels that differ in one entity or one baker field and checks the mesh that the
 * navigation subsystem holds afterwards. Baking happens as part of loading, so each Load replaces
 * both the scene and its mesh, or leaves none. Whether the wall was baked in is read from the
 * length of a path across its line, not from the mesh's polygons. The later tests follow a failed
 * or absent bake on to the agents: what the subsystem reports, what the agents log, and how often.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/navigation/NavMesh.h"
#include "tests/platform/navigation/NavEngineFixture.h"

namespace nw::test {
namespace {

using NavMeshBakerTest = NavEngineTest;

// Path length from one side of the wall's line to the other: about 10 when open, about 15
// around the wall.
float CrossingLength(const NavMesh& mesh) {
    std::optional<NavPath> path = mesh.FindPath({-5, 0, 0}, {5, 0, 0});
    EXPECT_TRUE(path.has_value());
    // EXPECT does not end the function, so the empty optional must be caught here before it is
    // read. The failure is already recorded, whatever the caller makes of 0.
    if (!path) return 0.0f;
    // A partial path would stop short of the far side, and its length would say nothing about the
    // wall.
    EXPECT_FALSE(path->isPartial);
    return path->GetLength();
}

TEST_F(NavMeshBakerTest, OnlyStaticSolidCollidersOnTheMaskedLayersShapeTheMesh) {
    // One level per row: blocked tells whether the wall must force a detour on a path from (-5, 0,
    // 0) to (5, 0, 0).
    struct Case {
        const char* name;
        std::string floor;
        std::string wall;
        bool blocked;
    };
    // The blocking rows reach a similar barrier by other transforms or shapes. Turned by 90
    // degrees, a 10 x 2 x 1 box covers 1 x 2 x 10; under a parent at y = 0.5 scaled by 10 in z,
    // centre 0.5 puts the wall back at y = 1. The sphere leaves (-5, 0, 0) free, as 4.5 plus the
    // agent's radius stays under 5, and a way round it is about half its circumference, 14 or
    // more. In the last two rows a different local face of the floor box points up, and the baker
    // has to pick that one.
    const Case cases[] = {
        {"static wall", kFloorEntity, kWallEntity, true},
        {"trigger wall", kFloorEntity,
         R"({"name": "Wall", "layer": 10, "position": [0, 1, 0], "components": [
             {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 10]}]})",
         false},
        {"kinematic wall", kFloorEntity,
         R"({"name": "Wall", "layer": 10, "position": [0, 1, 0], "components": [
             {"type": "Rigidbody", "isKinematic": true},
             {"type": "BoxCollider", "size": [1, 2, 10]}]})",
         false},
        {"wall under a dynamic parent", kFloorEntity,
         R"({"name": "Cart", "components": [{"type": "Rigidbody", "useGravity": false}],
             "children": [{"name": "Wall", "layer": 10, "position": [0, 1, 0], "components": [
               {"type": "BoxCollider", "size": [1, 2, 10]}]}]})",
         false},
        {"wall on an unmasked layer", kFloorEntity,
         R"({"name": "Wall", "layer": 3, "position": [0, 1, 0], "components": [
             {"type": "BoxCollider", "size": [1, 2, 10]}]})",
         false},
        {"inactive wall", kFloorEntity,
         R"({"name": "Wall", "layer": 10, "active": false, "position": [0, 1, 0], "components": [
             {"type": "BoxCollider", "size": [1, 2, 10]}]})",
         false},
        {"disabled collider", kFloorEntity,
         R"({"name": "Wall", "layer": 10, "position": [0, 1, 0], "components": [
             {"type": "BoxCollider", "enabled": false, "size": [1, 2, 10]}]})",
         false},
        {"wall turned a quarter", kFloorEntity,
         R"({"name": "Wall", "layer": 10, "position": [0, 1, 0], "rotation": [0, 90, 0],
             "components": [{"type": "BoxCollider", "size": [10, 2, 1]}]})",
         true},
        {"wall scaled through its parent, centre offset", kFloorEntity,
         R"({"name": "Holder", "position": [0, 0.5, 0], "scale": [1, 1, 10], "children": [
             {"name": "Wall", "layer": 10, "components": [
               {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 2, 1]}]}]})",
         true},
        {"sphere wall", kFloorEntity,
         R"({"name": "Wall", "layer": 10, "position": [0, 0, 0], "components": [
             {"type": "SphereCollider", "radius": 4.5}]})",
         true},
        {"capsule wall along z", kFloorEntity,
         R"({"name": "Wall", "layer": 10, "position": [0, 0.5, 0], "components": [
             {"type": "CapsuleCollider", "radius": 0.5, "height": 10, "direction": 2}]})",
         true},
        {"floor upside down", R"({"name": "Floor", "position": [0, -0.5, 0],
             "rotation": [180, 0, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})",
         kWallEntity, true},
        {"floor on its side", R"({"name": "Floor", "position": [0, -0.5, 0],
             "rotation": [0, 0, 90], "components": [{"type": "BoxCollider", "size": [1, 20, 20]}]})",
         kWallEntity, true},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message from inside Load or CrossingLength too.
        SCOPED_TRACE(c.name);
        Load(LevelJson({c.floor, c.wall, kBakerEntity}));
        const NavMesh* mesh = navigation->GetNavMesh();
        ASSERT_NE(mesh, nullptr) << navigation->GetLastError();
        EXPECT_EQ(navigation->GetLastError(), "");
        // The mesh lies on the floor's top.
        EXPECT_NEAR(mesh->GetBoundsMin().y, 0.0f, 0.06f);
        const float length = CrossingLength(*mesh);
        // An open crossing is 10 long and one round the wall at least 14, so the limits 10.5 and
        // 12 leave a gap where neither answer is accepted.
        if (c.blocked) {
            EXPECT_GT(length, 12.0f);
        } else {
            EXPECT_LT(length, 10.5f);
        }
    }
}

TEST_F(NavMeshBakerTest, TheCellFollowsTheAgentRadiusUnlessLevelDataSetsIt) {
    // The text in fields is pasted behind obstacleLayers inside the baker's JSON object, so it has
    // to begin with a comma unless it is empty.
    struct Case {
        const char* fields;
        float cellSize;
        int tileSize;
    };
    // Without cellSize the rows follow half the agent radius, held between 0.1 and 0.5: 0.6 gives
    // 0.3, 0.1 would give 0.05 and is raised to 0.1, and 2 would give 1 and is cut to 0.5. A
    // cellSize in the level wins over the radius, as in the last row, where 0.15 stands in place
    // of 0.3.
    const Case cases[] = {
        {"", 0.2f, 256},
        {R"(, "agentRadius": 0.6)", 0.3f, 256},
        {R"(, "agentRadius": 0.1)", 0.1f, 256},
        {R"(, "agentRadius": 2)", 0.5f, 256},
        {R"(, "cellSize": 0.1, "tileSize": 0)", 0.1f, 0},
        {R"(, "agentRadius": 0.6, "cellSize": 0.15, "tileSize": 64)", 0.15f, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string baker = std::string(R"({"name": "Navigation", "components": [
            {"type": "NavMeshBaker", "walkableLayers": [0], "obstacleLayers": [10])") +
                                  c.fields + "}]}";
        Load(LevelJson({kFloorEntity, kWallEntity, baker}));
        const NavMesh* mesh = navigation->GetNavMesh();
        ASSERT_NE(mesh, nullptr) << navigation->GetLastError();
        EXPECT_FLOAT_EQ(mesh->GetSettings().cellSize, c.cellSize);
        EXPECT_EQ(mesh->GetSettings().tileSize, c.tileSize);
        // Holds for each radius here, since a larger one only pushes the path further out from the
        // wall.
        EXPECT_GT(CrossingLength(*mesh), 14.0f) << "the wall still blocks";
    }
}

TEST_F(NavMeshBakerTest, AFailedBakeNamesTheSceneLeavesNoMeshAndAgentsReportItOnce) {
    // A level whose bake must fail, with reason as a part of the error text rather than all of it.
    struct Case {
        const char* name;
        std::string floor;
        std::string baker;
        std::string reason;
    };
    const std::string triggerFloor =
        R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [20, 1, 20]}]})";
    const std::string dynamicFloor =
        R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [20, 1, 20]}]})";
    // Half a unit wide: taking the agent's radius off both sides leaves nothing to stand on,
    // although the top itself is walkable. Hence another reason than for the floors that are never
    // collected.
    const std::string tinyFloor =
        R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "size": [0.5, 1, 0.5]}]})";
    const std::string noWalkable = "no walkable floor";
    const Case cases[] = {
        {"walkable mask misses the floor", kFloorEntity,
         R"({"name": "Navigation", "components": [{"type": "NavMeshBaker",
             "walkableLayers": [3]}]})",
         noWalkable},
        {"floor is a trigger", triggerFloor, kBakerEntity, noWalkable},
        {"floor is a dynamic body", dynamicFloor, kBakerEntity, noWalkable},
        {"floor narrower than the agent", tinyFloor, kBakerEntity, "no polygons"},
        {"bad settings", kFloorEntity,
         R"({"name": "Navigation", "components": [{"type": "NavMeshBaker", "cellSize": 0}]})",
         "cellSize must be a positive number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Load asserts success, so a failed bake must not fail the scene's loading; only the mesh
        // is missing.
        Load(LevelJson({c.floor, kWallEntity, c.baker, kGuardEntity}), "Vault");
        EXPECT_EQ(navigation->GetNavMesh(), nullptr);
        const std::string& error = navigation->GetLastError();
        // rfind with position 0 matches at the very start or not at all, so this checks a prefix,
        // beginning with the scene's name.
        EXPECT_EQ(error.rfind("Vault: navigation mesh: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(log.Contains(error));

        NavMeshAgent& agent = Agent();
        // Drops the line logged by the bake itself, leaving only what the agent reports to be
        // counted.
        log.Clear();
        EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
        EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
        EXPECT_FALSE(agent.Warp({5, 0, 0}));
        // Three refused calls, two destinations and a warp, share one report.
        ASSERT_EQ(log.GetLines().size(), 1u);
        EXPECT_NE(log.GetLines()[0].find("NavMeshAgent on \"Guard\""), std::string::npos);
        // The agent's line repeats the cause of the failed bake, so it can be understood without
        // the earlier log.
        EXPECT_NE(log.GetLines()[0].find(error), std::string::npos) << log.GetLines()[0];
        engine.RunFrames(5);
        EXPECT_FALSE(agent.HasPath());
        // Exactly the position from the level data: an agent without a mesh is not moved at all.
        EXPECT_EQ(Find("Guard").GetTransform().GetPosition(), Vector3(-5, 0, 0));
    }
}

TEST_F(NavMeshBakerTest, AScenesMeshReplacesThePreviousOneAndASceneWithoutBakerHasNone) {
    Load(StandardLevel());
    ASSERT_NE(navigation->GetNavMesh(), nullptr);

    LogCapture log;
    // The first mesh must not outlive its scene. A scene without a baker is no error in itself, so
    // loading it logs nothing and leaves the error empty; the message comes once an agent asks for
    // a path.
    Load(LevelJson({kFloorEntity, kGuardEntity}), "Lobby");
    EXPECT_EQ(navigation->GetNavMesh(), nullptr);
    EXPECT_EQ(navigation->GetLastError(), "");
    EXPECT_TRUE(log.GetLines().empty());
    // Agent() looks the guard up anew in the scene now active; one fetched before Load would
    // belong to the old scene.
    EXPECT_FALSE(Agent().SetDestination({5, 0, 0}));
    EXPECT_FALSE(Agent().SetDestination({5, 0, 0}));
    ASSERT_EQ(log.GetLines().size(), 1u);
    EXPECT_NE(log.GetLines()[0].find("scene \"Lobby\" has no navigation mesh"), std::string::npos)
        << log.GetLines()[0];

    // Two bakers: the first is used, with a warning.
    log.Clear();
    // The spare baker's mask misses the floor and on its own would leave no mesh, so having a mesh
    // shows that the first baker was the one used.
    Load(LevelJson({kFloorEntity, kBakerEntity,
                    R"({"name": "Spare", "components": [{"type": "NavMeshBaker",
                        "walkableLayers": [3]}]})"}),
         "Twin");
    EXPECT_NE(navigation->GetNavMesh(), nullptr);
    EXPECT_TRUE(
        log.Contains("Twin: navigation mesh: 2 NavMeshBakers in the scene; the one on "
                     "\"Navigation\" is used"));
}

}  // namespace
}  // namespace nw::test
