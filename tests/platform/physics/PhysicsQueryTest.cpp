/*
 * Checks ray casts, sphere overlaps and box overlaps of a physics world against answers worked out
 * by hand. A fixture fills a fresh world with a small row of colliders for each test, and the
 * tests query it without stepping, so results must come straight from the colliders' current
 * state. Single and all-hit ray casts are compared with each other as well as with expected ids,
 * distances and normals. Layer masks, trigger policy and result order are varied along the way.
 */
#include <cmath>

#include "tests/platform/physics/PhysicsTestScene.h"

namespace nw::test {
namespace {

using Ids = std::vector<std::uint64_t>;

// Boxes 1 (layer 0), 2 (layer 1) and 3 (layer 0) along +X, a trigger 9 in front of them, and a
// kinematic body whose two solid children sit on layers 5 and 6.
class PhysicsQueries : public PhysicsScene {
protected:
    // The row goes in as 3, 2, 1, so a query that returns 1, 2, 3 has sorted its result and not
    // just kept insertion order. The near faces lie at x = 1.5, 3.5 and 5.5, and trigger 9 spans x
    // = 0.25 to 0.75.
    PhysicsQueries() {
        world.AddCollider(Box(3, {6, 0, 0}, {1, 1, 1}));
        world.AddCollider(OnLayer(Box(2, {4, 0, 0}, {1, 1, 1}), 1));
        world.AddCollider(Box(1, {2, 0, 0}, {1, 1, 1}));
        world.AddCollider(Trigger(Sphere(9, {0.5f, 0, 0}, 0.25f)));
        // Child positions are relative to the body at y = 10, so sphere 50 sits at (0, 10, 0) and
        // sphere 60 at (2, 10, 0), out of reach of the rays along y = 0.
        BodyHandle body = Body({0, 10, 0}, true);
        world.AddCollider(OnLayer(Sphere(50, {0, 0, 0}, 0.5f, body), 5));
        world.AddCollider(OnLayer(Sphere(60, {2, 0, 0}, 0.5f, body), 6));
    }

    static Ids IdsOf(const std::vector<RayHit>& hits) {
        Ids ids;
        for (const RayHit& h : hits) ids.push_back(h.colliderId);
        return ids;
    }

    static constexpr Vector3 Right{1, 0, 0};
};

TEST_F(PhysicsQueries, RaycastFindsTheNearestHitAndRaycastAllEveryHitInOrder) {
    // The direction has length 3, yet the distance must come out in world units: from x = -1 to
    // the face at 1.5 is 2.5.
    const auto nearest =
        world.Raycast({-1, 0, 0}, Right * 3.0f, 20, ~0u, QueryTriggerPolicy::Ignore);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->colliderId, 1u);
    EXPECT_NEAR(nearest->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(nearest->point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(nearest->normal.x, -1.0f, 1e-3f);

    const auto all = world.RaycastAll({-1, 0, 0}, Right, 20, ~0u, QueryTriggerPolicy::Ignore);
    EXPECT_EQ(IdsOf(all), (Ids{1, 2, 3}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[1].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(all[2].distance, 6.5f, 1e-3f);

    // A maximum distance of 5 keeps the hits at 2.5 and 4.5 and drops the one at 6.5.
    EXPECT_EQ(IdsOf(world.RaycastAll({-1, 0, 0}, Right, 5, ~0u, QueryTriggerPolicy::Ignore)),
              (Ids{1, 2}));
    // Only the trigger lies within 2 units.
    EXPECT_EQ(world.Raycast({-1, 0, 0}, Right, 2).value_or(RayHit{}).colliderId, 9u);
    EXPECT_FALSE(world.Raycast({-1, 0, 0}, Right, 2, ~0u, QueryTriggerPolicy::Ignore).has_value());
    // A zero direction yields no hit instead of an error, and a ray pointing away from the row
    // finds nothing behind its origin.
    EXPECT_FALSE(world.Raycast({-1, 0, 0}, {0, 0, 0}, 20).has_value());
    EXPECT_FALSE(world.Raycast({-1, 0, 0}, -Right, 20).has_value());
}

TEST_F(PhysicsQueries, RayLayerMaskSkipsCollidersButSeesWhatIsBehind) {
    const std::uint32_t layer1 = 1u << 1;
    // A mask holds one bit per layer. Box 1 is passed through, not treated as an obstacle, so box
    // 2 behind it is reported.
    const auto hit = world.Raycast({-1, 0, 0}, Right, 20, layer1);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->colliderId, 2u);
    EXPECT_EQ(IdsOf(world.RaycastAll({-1, 0, 0}, Right, 20, ~layer1, QueryTriggerPolicy::Ignore)),
              (Ids{1, 3}));
    EXPECT_FALSE(world.Raycast({-1, 0, 0}, Right, 20, 0).has_value());
}

TEST_F(PhysicsQueries, RayTriggerPolicy) {
    struct Case {
        bool global;
        QueryTriggerPolicy policy;
        std::uint64_t expected;
    };
    // Trigger 9 is hit at 1.25 and box 1 at 2.5, so the id tells whether triggers counted. The
    // global switch matters only under UseGlobal; Ignore and Collide override it.
    const Case cases[] = {
        {true, QueryTriggerPolicy::UseGlobal, 9}, {false, QueryTriggerPolicy::UseGlobal, 1},
        {true, QueryTriggerPolicy::Ignore, 1},    {false, QueryTriggerPolicy::Ignore, 1},
        {true, QueryTriggerPolicy::Collide, 9},   {false, QueryTriggerPolicy::Collide, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.global) + " " + std::to_string(static_cast<int>(c.policy)));
        world.SetQueriesHitTriggers(c.global);
        const auto hit = world.Raycast({-1, 0, 0}, Right, 20, ~0u, c.policy);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->colliderId, c.expected);
    }
}

TEST_F(PhysicsQueries, CompoundChildrenAreHitAndMaskedOneByOne) {
    const Vector3 origin{-3, 10, 0};
    const auto any = world.Raycast(origin, Right, 20);
    ASSERT_TRUE(any.has_value());
    EXPECT_EQ(any->colliderId, 50u);
    // Masking out the near child's layer reveals the far child of the same body.
    const auto far = world.Raycast(origin, Right, 20, 1u << 6);
    ASSERT_TRUE(far.has_value());
    EXPECT_EQ(far->colliderId, 60u);
    EXPECT_NEAR(far->distance, 4.5f, 1e-3f);
    EXPECT_EQ(IdsOf(world.RaycastAll(origin, Right, 20)), (Ids{50, 60}));
    // Both children lie within 3 of the centre, so it is the mask alone that leaves out 60.
    EXPECT_EQ(world.OverlapSphere({2, 10, 0}, 3, 1u << 5), (Ids{50}));
}

using PhysicsRayExactness = PhysicsScene;

// Distances and normals worked out by hand for each shape kind, near misses and near hits at
// the rims, a sheet-thin box and a ray starting inside a sphere.
TEST_F(PhysicsRayExactness, RaycastReportsTheTrueSurfaceOfEveryShape) {
    // The 45 degree turn points an edge at the ray, at z = 10 - sqrt(2). At x = 0.3 the face has
    // receded by 0.3, so the hit is at 10.3 - 1.414 = 8.886.
    ColliderDesc turned = Box(1, {0, 0, 10}, {2, 2, 2});
    turned.pose.rotation = AngleAxis(45, {0, 1, 0});
    world.AddCollider(turned);
    world.AddCollider(Sphere(2, {0, 0, 0}, 1.0f, Body({0, 0, 20}, true)));
    // The height of 3 includes both caps, so the ends are at x = -1.5 and 1.5 and the cap centres
    // at -1 and 1. A ray at x = 1.3 is 0.3 off a cap centre and hits 0.4 before z = 30, which is
    // 4.6 from z = 25.
    ColliderDesc capsule = Sphere(3, {0, 0, 30}, 0.5f);
    capsule.shape = ColliderDesc::Shape::Capsule;
    capsule.height = 3;
    capsule.axis = ColliderDesc::Axis::X;
    world.AddCollider(capsule);
    // A box with a zero side is accepted; the expected distance puts its top 1e-4 above y = -5.
    world.AddCollider(Box(4, {0, -5, 0}, {4, 0, 4}));

    const float h = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vector3 origin;
        Vector3 direction;
        std::uint64_t id;  // 0: nothing
        float distance;
        Vector3 normal;
    };
    // Directions need not have unit length, but distances are in world units: at x = 0.6 the unit
    // sphere's surface is 0.8 before z = 20, so 7.2 from z = 12. In the last row the sphere around
    // the origin is not reported, and the ray goes on to the capsule at z = 29.5.
    const Case cases[] = {
        {"turned box face", {0.3f, 0, 0}, {0, 0, 1}, 1, 10.3f - std::sqrt(2.0f), {h, 0, -h}},
        {"sphere child", {0.6f, 0, 12}, {0, 0, 2}, 2, 7.2f, {0.6f, 0, -0.8f}},
        {"just inside the sphere's rim",
         {0.999f, 0, 12},
         {0, 0, 1},
         2,
         8 - std::sqrt(1 - 0.999f * 0.999f),
         {0.999f, 0, -std::sqrt(1 - 0.999f * 0.999f)}},
        {"just past the sphere's rim", {0, 1.001f, 12}, {0, 0, 1}, 0, 0, {}},
        {"capsule side", {0.5f, 0, 25}, {0, 0, 1}, 3, 4.5f, {0, 0, -1}},
        {"capsule cap", {1.3f, 0, 25}, {0, 0, 1}, 3, 4.6f, {0.6f, 0, -0.8f}},
        {"capsule end on", {-5, 0, 30}, {1, 0, 0}, 3, 3.5f, {-1, 0, 0}},
        {"just past the capsule", {0.5f, 0.501f, 25}, {0, 0, 1}, 0, 0, {}},
        {"sheet", {0.5f, 0, 0.5f}, {0, -1, 0}, 4, 5 - 1e-4f, {0, 1, 0}},
        {"from inside the sphere", {0, 0, 20}, {0, 0, 1}, 3, 9.5f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = world.Raycast(c.origin, c.direction, 50);
        ASSERT_EQ(hit.has_value(), c.id != 0);
        if (!hit) continue;
        EXPECT_EQ(hit->colliderId, c.id);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_LT(glm::length(hit->normal - c.normal), 1e-4f);
        EXPECT_LT(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)),
                  1e-4f);
        const auto all = world.RaycastAll(c.origin, c.direction, 50);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().colliderId, c.id);
        // Compared exactly, with no tolerance: both calls must give the same number for the same
        // ray.
        EXPECT_EQ(all.front().distance, hit->distance);
    }
}

TEST_F(PhysicsRayExactness, EqualDistancesGoToTheLowerColliderId) {
    // Two boxes whose near faces share the plane z = 4, added in either order.
    for (bool lowFirst : {true, false}) {
        // Each insertion order needs its own world. The ray at x = 0 crosses both near faces, as
        // the boxes span x = -0.5 to 1.5 and -1.5 to 0.5.
        PhysicsWorld w;
        const ColliderDesc low = Box(5, {0.5f, 0, 5}, {2, 2, 2});
        const ColliderDesc high = Box(7, {-0.5f, 0, 5}, {2, 2, 2});
        w.AddCollider(lowFirst ? low : high);
        w.AddCollider(lowFirst ? high : low);
        const auto hit = w.Raycast({0, 0, 0}, {0, 0, 1}, 20);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->colliderId, 5u);
        const auto all = w.RaycastAll({0, 0, 0}, {0, 0, 1}, 20);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].colliderId, 5u);
        EXPECT_EQ(all[1].colliderId, 7u);
    }
}

TEST_F(PhysicsQueries, OverlapSphereIsExactSortedAndFiltered) {
    // The facing sides of boxes 1 and 2 are each 0.5 from x = 3, inside 1.2 but outside the 0.4
    // tried next.
    EXPECT_EQ(world.OverlapSphere({3, 0, 0}, 1.2f, ~0u), (Ids{1, 2}));
    EXPECT_EQ(world.OverlapSphere({3, 0, 0}, 0.4f), Ids{});
    // Bounding boxes overlap near the corner of box 1, the sphere does not reach it.
    EXPECT_EQ(world.OverlapSphere({2.8f, 0.8f, 0}, 0.35f), Ids{});
    // The corner (2.5, 0.5) is now 0.283 away, within the radius of 0.35; from the centre tried
    // before it was 0.424.
    EXPECT_EQ(world.OverlapSphere({2.7f, 0.7f, 0}, 0.35f), (Ids{1}));
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 2.0f), (Ids{1, 9}));
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 2.0f, ~0u, QueryTriggerPolicy::Ignore), (Ids{1}));
    // Box 2 is masked out, and trigger 9 is 3.25 away, just beyond the radius.
    EXPECT_EQ(world.OverlapSphere({4, 0, 0}, 3.0f, 1u << 0), (Ids{1, 3}));
}

TEST_F(PhysicsQueries, OverlapBoxHonoursRotation) {
    // These are half extents: unrotated, the box spans x = 1.5 to 6.5. Turned 90 degrees about Y
    // its length runs along Z, leaving only x = 3.9 to 4.1, which meets box 2 alone.
    const Vector3 half{2.5f, 0.1f, 0.1f};
    const Quaternion none(1, 0, 0, 0);
    EXPECT_EQ(world.OverlapBox({4, 0, 0}, half, none), (Ids{1, 2, 3}));
    EXPECT_EQ(world.OverlapBox({4, 0, 0}, half, AngleAxis(90, {0, 1, 0})), (Ids{2}));
    EXPECT_EQ(world.OverlapBox({4, 0, 0}, half, none, ~(1u << 1)), (Ids{1, 3}));
    EXPECT_EQ(
        world.OverlapBox({0.5f, 0, 0}, {0.1f, 0.1f, 0.1f}, none, ~0u, QueryTriggerPolicy::Collide),
        (Ids{9}));
}

TEST_F(PhysicsQueries, QueriesSeeCollidersMovedOrDisabledSinceTheLastStep) {
    // No step runs in this test, so adding, moving and disabling must each show in the very next
    // query.
    ColliderHandle moved = world.AddCollider(Box(7, {0, -5, 0}, {1, 1, 1}));
    EXPECT_EQ(world.OverlapSphere({0, -5, 0}, 0.1f), (Ids{7}));
    world.SetColliderPose(moved, {{0, -8, 0}});
    EXPECT_EQ(world.OverlapSphere({0, -5, 0}, 0.1f), Ids{});
    EXPECT_EQ(world.OverlapSphere({0, -8, 0}, 0.1f), (Ids{7}));
    world.SetColliderEnabled(moved, false);
    EXPECT_EQ(world.OverlapSphere({0, -8, 0}, 0.1f), Ids{});
}

}  // namespace
}  // namespace nw::test
