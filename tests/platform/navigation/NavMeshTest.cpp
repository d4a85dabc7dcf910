/*
 * Checks the mesh itself, without an engine: triangles are gathered in a NavMeshBuildInput, baked
 * with NavMeshSettings, and the result is asked for paths, nearest points, ray hits and edges. The
 * NavMeshTest cases share one mesh of a floor with a wall and a separate platform, baked once for
 * the suite, while the NavMeshBake cases bake their own with other settings or geometry. Expected
 * values follow from the scene's measures plus the agent radius, by which the mesh keeps clear of
 * edges and walls. The last tests cover the build input alone, its winding and index handling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "tests/platform/navigation/NavTestScene.h"

namespace nw {
namespace {

using test::kFloorHalf;
using test::kWallHalfX;
using test::kWallHalfZ;

// Holds one baked mesh for all its tests. They only query it, so their order does not matter; a
// test that changed it would affect the others.
class NavMeshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // Ownership goes to the raw static pointer, which TearDownTestSuite deletes after the last
        // test.
        mesh_ = test::BakeScene(&error).release();
        ASSERT_NE(mesh_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }

    // True when p is closer to the wall than the agent radius, less a tolerance for the
    // voxel rounding and simplification of the eroded outline.
    static bool IsInsideErodedWall(const Vector3& p) {
        // Distance from the wall's rectangle: each axis counts only what lies beyond the wall's
        // half size, so a point over the wall gets 0 and one off a corner the diagonal. With a
        // radius of 0.5 the limit is 0.4: a point 0.35 from the wall is inside, one 0.45 away is
        // not.
        float dx = std::max(std::abs(p.x) - kWallHalfX, 0.0f);
        float dz = std::max(std::abs(p.z) - kWallHalfZ, 0.0f);
        return std::sqrt(dx * dx + dz * dz) < NavMeshSettings{}.agentRadius - 0.1f;
    }

    // Set between SetUpTestSuite and TearDownTestSuite, null outside them.
    static NavMesh* mesh_;
};

NavMesh* NavMeshTest::mesh_ = nullptr;

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
    const Vector3 start(-5, 0, 0), end(5, 0, 0);
    std::optional<NavPath> path = mesh_->FindPath(start, end);
    ASSERT_TRUE(path.has_value());
    EXPECT_FALSE(path->isPartial);
    // Start, end and at least one turn between them.
    ASSERT_GE(path->corners.size(), 3u) << "a straight line would cross the wall";
    EXPECT_NEAR(glm::distance(path->corners.front(), start), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(path->corners.back(), end), 0.0f, 0.05f);

    // Every point along every leg stays clear of the wall and its eroded margin.
    for (size_t i = 1; i < path->corners.size(); ++i) {
        // Samples 51 points a leg, both ends included. Checking the corners alone would miss a leg
        // that cuts through the wall between two clear corners.
        for (int s = 0; s <= 50; ++s) {
            Vector3 p = Lerp(path->corners[i - 1], path->corners[i], s / 50.0f);
            ASSERT_FALSE(IsInsideErodedWall(p))
                << "leg " << i << " passes (" << p.x << ", " << p.z << ")";
        }
    }
    for (const Vector3& c : path->corners)
        EXPECT_NEAR(c.y, 0.0f, 0.01f) << "mesh height sits on the floor";

    // Around the end of the wall (z = +-5.5) and back: about 15.7 units; a detour by the
    // floor's far edge would be well over 20.
    EXPECT_GT(path->GetLength(), 15.0f);
    // With turns at (-1, 5.5) and (1, 5.5) the legs are sqrt(4^2 + 5.5^2) = 6.8, 2 and 6.8, in all
    // 15.6.
    EXPECT_LT(path->GetLength(), 17.0f);
}

TEST_F(NavMeshTest, UnreachableEndGivesPartialPathToNearestPoint) {
    std::optional<NavPath> path = mesh_->FindPath({-5, 0, 0}, test::kPlatformCenter);
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->isPartial);
    // The nearest reachable point is on the main floor's +X edge, one agent radius in.
    const Vector3& last = path->corners.back();
    // The name last refers into the corners of path, so these checks have to come before path is
    // assigned again below.
    EXPECT_NEAR(last.x, kFloorHalf - NavMeshSettings{}.agentRadius, 0.15f);
    EXPECT_NEAR(last.z, 0.0f, 0.15f);

    // The platform itself is navigable: a path on it is complete.
    path = mesh_->FindPath(test::kPlatformCenter - Vector3(1, 0, 0),
                           test::kPlatformCenter + Vector3(1, 0, 1));
    ASSERT_TRUE(path.has_value());
    // The platform has polygons of its own, so the partial path above comes from the gap and not
    // from a missing platform.
    EXPECT_FALSE(path->isPartial);
}

// Points too far from the mesh give no path at all, unlike the partial path to a point that is on
// the mesh but out of reach. The cases are far off sideways, far above, and not a number at either
// end.
TEST_F(NavMeshTest, PathQueriesRejectPointsFarFromTheMesh) {
    const Vector3 nan(std::nanf(""), 0, 0);
    EXPECT_FALSE(mesh_->FindPath({-5, 0, 0}, {50, 0, 50}).has_value());
    EXPECT_FALSE(mesh_->FindPath({-5, 30, 0}, {5, 0, 0}).has_value());
    EXPECT_FALSE(mesh_->FindPath(nan, {5, 0, 0}).has_value());
    EXPECT_FALSE(mesh_->FindPath({-5, 0, 0}, nan).has_value());
}

TEST_F(NavMeshTest, SamplePositionFindsNearestMeshPointWithinDistance) {
    struct Case {
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;  // checked when found
    };
    // The first two rows differ only in reach: the point hangs 0.5 above the floor, within 1.0 but
    // not within 0.2. From x = -0.2 the mesh is 0.8 away on the -X side and 1.2 on the other, so
    // -1.0 is nearest. A negative distance finds nothing, even for a point on the mesh.
    const Case cases[] = {
        {{3, 0.5f, 3}, 1.0f, true, {3, 0, 3}},
        {{3, 0.5f, 3}, 0.2f, false, {}},
        // Middle of the wall: the mesh begins one radius beyond its face.
        {{0, 0, 0}, 0.5f, false, {}},
        {{-0.2f, 0, 0}, 2.0f, true, {-1.0f, 0, 0}},
        {{40, 0, 0}, 5.0f, false, {}},
        {{3, 0, 3}, -1.0f, false, {}},
    };
    for (const Case& c : cases) {
        std::optional<Vector3> p = mesh_->SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(p.has_value(), c.found) << c.point.x << "," << c.point.y << "," << c.point.z;
        if (!p) continue;
        // Sideways the outline is rounded to cells and simplified, so the tolerance is wider than
        // for the height.
        EXPECT_NEAR(p->x, c.expected.x, 0.15f);
        EXPECT_NEAR(p->y, c.expected.y, 0.01f);
        EXPECT_NEAR(p->z, c.expected.z, 0.15f);
    }
}

TEST_F(NavMeshTest, SamplingNearTheLastPolygonAgreesWithAFullSample) {
    // A walk around the wall, partly above the floor within the climb height, partly too
    // high above it, and off the mesh: every sample equals the full search's, and the kept
    // polygon follows the walk.
    std::uint64_t polygon = 0;
    // On the floor, a little above it, and 1.5 up, still within the search distance of 2 but not
    // within the climb height.
    const float heights[] = {0.0f, 0.3f, 1.5f};
    int kept = 0;
    for (float height : heights) {
        for (int i = 0; i <= 60; ++i) {
            // With a from 0 to 6 the walk runs straight from (-5, -3) to (4, 3). It passes x = 0
            // at z = 0.33, over the wall, where the nearest mesh point is to the side and the kept
            // polygon no longer lies under the point.
            const float a = static_cast<float>(i) * 0.1f;
            const Vector3 p(-5.0f + a * 1.5f, height, -3.0f + a);
            const std::uint64_t before = polygon;
            // The polygon goes in as the place to look first and comes out as the one the sample
            // was found on; 0 stands for none.
            std::optional<Vector3> near = mesh_->SamplePositionNear(p, 2.0f, polygon);
            std::optional<Vector3> full = mesh_->SamplePosition(p, 2.0f);
            ASSERT_EQ(near.has_value(), full.has_value()) << p.x << "," << p.y << "," << p.z;
            if (full) {
                // Exact equality, so the shortcut may save work but must not change the answer.
                EXPECT_EQ(*near, *full) << p.x << "," << p.y << "," << p.z;
                EXPECT_NE(polygon, 0u);
            }
            if (polygon == before) ++kept;
        }
    }
    // Out of 3 * 61 = 183 samples. Without this check, a version that forgot its polygon on each
    // call would pass too.
    EXPECT_GT(kept, 30) << "the polygon is kept while the walk stays on it";

    std::optional<Vector3> off = mesh_->SamplePositionNear({40, 0, 0}, 2.0f, polygon);
    EXPECT_FALSE(off.has_value());
    // A failed sample resets the polygon, so the next call does not begin from one the point has
    // left.
    EXPECT_EQ(polygon, 0u);
}

TEST_F(NavMeshTest, RaycastStopsAtTheWallMargin) {
    std::optional<NavRaycastResult> hit = mesh_->Raycast({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(hit->isBlocked);
    EXPECT_NEAR(hit->position.x, -1.0f, 0.15f);
    // From x = -5 to the margin at x = -1, half a wall plus one radius from the middle.
    EXPECT_NEAR(hit->distance, 4.0f, 0.15f);
    EXPECT_LT(hit->normal.x, -0.9f) << "normal points back toward the start";

    hit = mesh_->Raycast({-5, 0, -8}, {5, 0, -8});
    // An open ray still gives a result, unblocked and ending at the target; an empty one means
    // that the start is not on the mesh, as in the last check.
    ASSERT_TRUE(hit.has_value());
    EXPECT_FALSE(hit->isBlocked);
    EXPECT_NEAR(hit->position.x, 5.0f, 1e-3f);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);

    EXPECT_FALSE(mesh_->Raycast({50, 0, 0}, {5, 0, 0}).has_value());
}

// The outline drawn of the mesh (one tile): on the mesh, out of the eroded wall, each edge
// once, and going round the wall on all four sides.
TEST_F(NavMeshTest, PolygonEdgesOutlineTheMeshOnceEach) {
    // A flat list in which points 2k and 2k + 1 are the ends of one edge, hence the even size and
    // the step of 2.
    const std::vector<Vector3> edges = mesh_->GetPolygonEdges();
    ASSERT_FALSE(edges.empty());
    ASSERT_EQ(edges.size() % 2, 0u);
    std::vector<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>> seen;
    const auto key = [](const Vector3& v) { return std::make_tuple(v.x, v.y, v.z); };
    bool north = false, south = false, east = false, west = false;
    for (std::size_t i = 0; i < edges.size(); i += 2) {
        for (const Vector3& p : {edges[i], edges[i + 1]}) {
            EXPECT_FALSE(IsInsideErodedWall(p)) << p.x << ", " << p.z;
            EXPECT_TRUE(mesh_->SamplePosition(p, 0.3f).has_value()) << p.x << ", " << p.z;
        }
        const auto a = key(edges[i]), b = key(edges[i + 1]);
        // Looks for the edge in both directions, as two neighbouring polygons run along a shared
        // edge in opposite ways. Exact floats will do when both take their ends from the same
        // vertices.
        const bool repeated = std::any_of(seen.begin(), seen.end(), [&](const auto& e) {
            return (e.first == a && e.second == b) || (e.first == b && e.second == a);
        });
        EXPECT_FALSE(repeated) << edges[i].x << ", " << edges[i].z;
        seen.emplace_back(a, b);
        // An edge counts for a side of the wall when its middle lies beyond that side and within
        // the wall's extent along the other axis. The middle is used because the ends may lie past
        // the wall's corners.
        const Vector3 mid = (edges[i] + edges[i + 1]) * 0.5f;
        if (std::abs(mid.x) < kWallHalfX) {
            north = north || mid.z > kWallHalfZ;
            south = south || mid.z < -kWallHalfZ;
        }
        if (std::abs(mid.z) < kWallHalfZ) {
            east = east || mid.x > kWallHalfX;
            west = west || mid.x < -kWallHalfX;
        }
    }
    EXPECT_TRUE(north && south && east && west);
}

TEST(NavMeshBake, TwoBakesGiveIdenticalPaths) {
    std::unique_ptr<NavMesh> a = test::BakeScene();
    std::unique_ptr<NavMesh> b = test::BakeScene();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetPolygonCount(), b->GetPolygonCount());
    const Vector3 ends[][2] = {{{-5, 0, 0}, {5, 0, 0}}, {{-9, 0, -9}, {9, 0, 7}}};
    for (const auto& e : ends) {
        std::optional<NavPath> pa = a->FindPath(e[0], e[1]);
        std::optional<NavPath> pb = b->FindPath(e[0], e[1]);
        ASSERT_TRUE(pa && pb);
        // No tolerance: identical input must give identical corners, the second pair of ends lying
        // off the scene's symmetry.
        EXPECT_EQ(pa->corners, pb->corners);
    }
}

// The shared scene spans about 280 x 200 cells; 32-cell tiles cut it into dozens, with tile
// edges across the wall, its ends and the gap to the unreachable platform.
TEST(NavMeshBake, ATiledBakeRoutesLikeOneTile) {
    std::unique_ptr<NavMesh> whole = test::BakeScene();
    NavMeshSettings settings;
    settings.tileSize = 32;
    std::string error;
    std::unique_ptr<NavMesh> tiled = NavMesh::Bake(test::MakeSceneInput(), settings, &error);
    ASSERT_TRUE(whole && tiled) << error;
    EXPECT_EQ(whole->GetTileCount(), 1);
    // 280 / 32 and 200 / 32 round up to a grid of 9 x 7 = 63 tiles. The bound is far lower, as
    // parts of that grid lie over the gap or beside the platform and need hold no polygons.
    EXPECT_GT(tiled->GetTileCount(), 20);
    // The tiles' boxes enclose the one tile's box, the last row and column of tiles
    // reaching up to one tile (3.2 units) beyond it.
    for (int axis : {0, 2}) {
        // Height is left out; only x and z are cut into tiles. The grid starts at the same minimum
        // corner, so any surplus lies on the maximum side.
        EXPECT_FLOAT_EQ(tiled->GetBoundsMin()[axis], whole->GetBoundsMin()[axis]);
        EXPECT_GE(tiled->GetBoundsMax()[axis], whole->GetBoundsMax()[axis] - 0.01f);
        EXPECT_LT(tiled->GetBoundsMax()[axis], whole->GetBoundsMax()[axis] + 3.2f);
    }

    const Vector3 ends[][2] = {
        {{-5, 0, 0}, {5, 0, 0}}, {{-9, 0, -9}, {9, 0, 7}}, {{-2, 0, 8}, {3, 0, -8}}};
    for (const auto& e : ends) {
        std::optional<NavPath> a = whole->FindPath(e[0], e[1]);
        std::optional<NavPath> b = tiled->FindPath(e[0], e[1]);
        ASSERT_TRUE(a && b);
        // A complete path across several tiles shows that polygons on both sides of the tile edges
        // are linked.
        EXPECT_FALSE(b->isPartial);
        EXPECT_NEAR(glm::distance(b->corners.back(), e[1]), 0.0f, 0.05f);
        // Tile borders add polygon edges and may shift a turn slightly, so lengths agree within 2
        // percent, about 0.3 on a path of 15.6.
        EXPECT_NEAR(b->GetLength(), a->GetLength(), 0.02f * a->GetLength());
        for (size_t i = 1; i < b->corners.size(); ++i) {
            for (int s = 0; s <= 50; ++s) {
                const Vector3 p = Lerp(b->corners[i - 1], b->corners[i], s / 50.0f);
                // The same distance as in IsInsideErodedWall, worked out again because that one is
                // a protected member of the fixture and this is a plain TEST.
                const float dx = std::max(std::abs(p.x) - kWallHalfX, 0.0f);
                const float dz = std::max(std::abs(p.z) - kWallHalfZ, 0.0f);
                ASSERT_GE(std::sqrt(dx * dx + dz * dz), settings.agentRadius - 0.1f)
                    << "leg " << i << " passes (" << p.x << ", " << p.z << ")";
            }
        }
    }
    std::optional<NavPath> toPlatform = tiled->FindPath({-5, 0, 0}, test::kPlatformCenter);
    ASSERT_TRUE(toPlatform.has_value());
    // Tiling must not bridge the gap. The sample that follows shows that the platform was baked,
    // so it is cut off and not absent.
    EXPECT_TRUE(toPlatform->isPartial);
    std::optional<Vector3> onPlatform = tiled->SamplePosition(test::kPlatformCenter, 0.5f);
    ASSERT_TRUE(onPlatform.has_value());
    EXPECT_NEAR(onPlatform->y, 0.0f, 0.06f);
}

TEST(NavMeshBake, MonotoneRegionsAlsoRouteAroundTheWall) {
    NavMeshSettings settings;
    settings.monotoneRegions = true;
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::Bake(test::MakeSceneInput(), settings, &error);
    ASSERT_NE(mesh, nullptr) << error;
    std::optional<NavPath> path = mesh->FindPath({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(path.has_value());
    EXPECT_FALSE(path->isPartial);
    // Only a lower bound: the other way of forming regions may give different polygons, but the
    // detour must remain.
    EXPECT_GT(path->GetLength(), 15.0f);
}

TEST(NavMeshBake, FloorSlopeDecidesWhetherItIsWalkable) {
    struct Case {
        float tiltDegrees;  // about +X
        bool walkable;
    };
    // The sign of the tilt makes no difference, only its size. At 180 degrees the surface is level
    // again but faces down, since a walkable box adds only its own top, and so there is no floor.
    const Case cases[] = {{0, true}, {30, true}, {-30, true}, {60, false}, {180, false}};
    for (const Case& c : cases) {
        NavMeshBuildInput input;
        input.AddBox({0, 0, 0}, {5, 0.5f, 5}, EulerDegrees({c.tiltDegrees, 0, 0}),
                     NavSurface::Walkable);
        std::string error;
        std::unique_ptr<NavMesh> mesh = NavMesh::Bake(input, NavMeshSettings{}, &error);
        EXPECT_EQ(mesh != nullptr, c.walkable) << c.tiltDegrees << " degrees: " << error;
        if (!c.walkable) {
            // The message points at the setting that ruled the floor out.
            EXPECT_NE(error.find("maxSlope"), std::string::npos) << error;
        }
    }
}

TEST(NavMeshBake, LowCeilingObstacleBlocksFloorUnderIt) {
    NavMeshBuildInput input;
    const Quaternion identity(1, 0, 0, 0);
    // AddBox takes a centre and half sizes: centre -0.5 with half height 0.5 puts the floor's top
    // at y = 0.
    input.AddBox({0, -0.5f, 0}, {10, 0.5f, 10}, identity, NavSurface::Walkable);
    // A slab hanging 1 unit above the floor over x in [-2, 2]: too low for a 2-unit agent.
    input.AddBox({0, 1.5f, 0}, {2, 0.5f, 10}, identity, NavSurface::Obstacle);
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::Bake(input, NavMeshSettings{}, &error);
    ASSERT_NE(mesh, nullptr) << error;
    std::optional<NavPath> path = mesh->FindPath({-6, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(path.has_value());
    // The slab is as long in z as the floor, so no way leads round it and the path ends on the
    // near side.
    EXPECT_TRUE(path->isPartial);
    // The nearest open floor begins beyond x = 2 or x = -2, out of reach of a search distance of
    // 1.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 1.0f).has_value());
    // Nothing on top of the slab either: obstacles never become floor.
    EXPECT_FALSE(mesh->SamplePosition({0, 2, 0}, 1.0f).has_value());
}

TEST(NavMeshBake, BadInputIsRefusedWithAReason) {
    const Quaternion identity(1, 0, 0, 0);
    NavMeshBuildInput floor;
    // The valid floor that most cases copy and then spoil in one place, so the error can come only
    // from that change. It has two triangles, four corners' worth of top face.
    floor.AddBox({0, 0, 0}, {5, 0.5f, 5}, identity, NavSurface::Walkable);

    struct Case {
        const char* name;
        NavMeshBuildInput input;
        NavMeshSettings settings;
        const char* expected;  // part of the error message
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, {}, "no walkable triangles"});
    {
        NavMeshBuildInput onlyObstacle;
        onlyObstacle.AddBox({0, 0, 0}, {1, 1, 1}, identity, NavSurface::Obstacle);
        cases.push_back({"only obstacles", onlyObstacle, {}, "none marked walkable"});
    }
    {
        NavMeshBuildInput nan = floor;
        nan.vertices[2].y = std::nanf("");
        cases.push_back({"nan vertex", nan, {}, "vertex 2 is not finite"});
        NavMeshBuildInput inf = floor;
        inf.vertices[0].x = INFINITY;
        cases.push_back({"infinite vertex", inf, {}, "vertex 0 is not finite"});
    }
    {
        NavMeshBuildInput badIndex = floor;
        // Index 4 belongs to triangle 4 / 3 = 1, which is how the message names it.
        badIndex.indices[4] = 99;
        cases.push_back({"index out of range", badIndex, {}, "triangle 1 refers to vertex 99"});
        NavMeshBuildInput negative = floor;
        negative.indices[0] = -1;
        cases.push_back({"negative index", negative, {}, "refers to vertex -1"});
        NavMeshBuildInput ragged = floor;
        ragged.indices.pop_back();
        cases.push_back({"ragged indices", ragged, {}, "not a multiple of 3"});
        NavMeshBuildInput missingFlag = floor;
        // Leaves one surface for two triangles; the counts have to match before surfaces can be
        // looked up by triangle.
        missingFlag.surfaces.pop_back();
        cases.push_back({"surface count", missingFlag, {}, "surface flags for 2 triangles"});
    }
    {
        NavMeshBuildInput downward;
        // The order of the corners decides the facing: (5, 0, 0) x (0, 0, 5) = (0, -25, 0) points
        // down. Swapping the last two would turn it up.
        downward.AddTriangle({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, NavSurface::Walkable);
        cases.push_back({"floor facing down", downward, {}, "faces up"});
        NavMeshBuildInput narrow;
        // Only 0.8 wide, so taking the agent's radius off both sides leaves no polygon, although
        // the triangles pass the checks on the input.
        narrow.AddBox({0, 0, 0}, {0.4f, 0.5f, 5}, identity, NavSurface::Walkable);
        cases.push_back({"narrower than agent", narrow, {}, "no polygons"});
    }
    // Adds a case with the valid floor and default settings in which change alters what the case
    // is about. The lambda writes to cases by reference.
    auto withSettings = [&](const char* name, auto change, const char* expected) {
        NavMeshSettings s;
        change(s);
        cases.push_back({name, floor, s, expected});
    };
    withSettings(
        "zero cell size", [](NavMeshSettings& s) { s.cellSize = 0; },
        "cellSize must be a positive number");
    withSettings(
        "nan radius", [](NavMeshSettings& s) { s.agentRadius = std::nanf(""); },
        "agentRadius must be a non-negative number");
    withSettings(
        "slope 90", [](NavMeshSettings& s) { s.maxSlope = 90; }, "below 90");
    withSettings(
        "agent too short", [](NavMeshSettings& s) { s.agentHeight = 0.1f; },
        "at least 3 cell heights");
    withSettings(
        "grid too large", [](NavMeshSettings& s) { s.cellSize = 0.001f; },
        "too large for cellSize");
    withSettings(
        "tiled grid too large",
        [](NavMeshSettings& s) {
            // The floor is 10 wide, so this makes 20,000 cells a side. Tiles divide the work but
            // do not lift the limit on the whole grid.
            s.cellSize = 0.0005f;
            s.tileSize = 256;
        },
        "too large for cellSize");
    withSettings(
        "tiles too small", [](NavMeshSettings& s) { s.tileSize = 8; },
        "tileSize must be 0 (no tiles) or from 16 to 4096 cells, got 8");
    withSettings(
        "negative tile size", [](NavMeshSettings& s) { s.tileSize = -1; }, "got -1");

    for (const Case& c : cases) {
        std::string error;
        // Refusal means both a null mesh and a message; either one alone fails the case.
        EXPECT_EQ(NavMesh::Bake(c.input, c.settings, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NavMeshBuildInput, BoxFacesPointOutward) {
    NavMeshBuildInput input;
    const Vector3 center(1, 2, 3);
    input.AddBox(center, {1, 2, 0.5f}, EulerDegrees({10, 40, 5}), NavSurface::Obstacle);
    ASSERT_EQ(input.GetTriangleCount(), 12);
    for (int t = 0; t < input.GetTriangleCount(); ++t) {
        const Vector3& a = input.vertices[input.indices[t * 3]];
        const Vector3& b = input.vertices[input.indices[t * 3 + 1]];
        const Vector3& c = input.vertices[input.indices[t * 3 + 2]];
        // The cross product follows the winding of the corners. The box is convex and holds its
        // centre, so the normal points outward exactly when it agrees with the direction from the
        // centre to the middle of the triangle. The box is rotated, so this holds without any axis
        // to lean on.
        Vector3 normal = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(normal, (a + b + c) / 3.0f - center), 0.0f) << "triangle " << t;
    }
    NavMeshBuildInput floor;
    floor.AddBox(center, {1, 2, 0.5f}, Quaternion(1, 0, 0, 0), NavSurface::Walkable);
    EXPECT_EQ(floor.GetTriangleCount(), 2) << "a walkable box adds its top only";
}

TEST(NavMeshBuildInput, AddMeshOffsetsIndicesAndRefusesBadOnes) {
    NavMeshBuildInput input;
    input.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, NavSurface::Walkable);
    const std::vector<Vector3> quad = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    std::string error;
    ASSERT_TRUE(input.AddMesh(quad, {0, 1, 2, 0, 2, 3}, NavSurface::Obstacle, &error)) << error;
    // The first triangle already holds vertices 0 to 2, so the quad's own indices move up by 3:
    // {0, 1, 2, 0, 2, 3} becomes {3, 4, 5, 3, 5, 6}.
    EXPECT_EQ(input.indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
    EXPECT_EQ(input.surfaces, (std::vector<NavSurface>{NavSurface::Walkable, NavSurface::Obstacle,
                                                       NavSurface::Obstacle}));

    // The quad's vertices are 0 to 3, so 4 is one too many. Indices are checked against the mesh
    // passed in, before the shift: in the combined list 4 would have been valid.
    EXPECT_FALSE(input.AddMesh(quad, {0, 1, 4}, NavSurface::Walkable, &error));
    EXPECT_NE(error.find("index 2 is 4"), std::string::npos) << error;
    EXPECT_FALSE(input.AddMesh(quad, {0, 1}, NavSurface::Walkable, &error));
    EXPECT_NE(error.find("multiple of 3"), std::string::npos) << error;
    // One triangle and the two of the quad; a refused call must leave no half-added part behind.
    EXPECT_EQ(input.GetTriangleCount(), 3) << "refused meshes add nothing";
}

}  // namespace
}  // namespace nw
