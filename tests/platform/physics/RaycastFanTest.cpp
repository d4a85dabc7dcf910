#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsEngineFixture.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace nw::test {
namespace {

constexpr float DegToRad = 0.017453292f;

using Hits = std::vector<std::optional<RayHit>>;

// Horizontal directions of a vision fan: rays + 1 directions across fov degrees around heading.
std::vector<Vector3> FanDirections(float headingDegrees, float fovDegrees, int rays) {
    std::vector<Vector3> directions;
    const float step = fovDegrees / static_cast<float>(rays);
    for (int i = 0; i <= rays; ++i) {
        const float theta = (headingDegrees - fovDegrees * 0.5f + step * i) * DegToRad;
        directions.emplace_back(std::sin(theta), 0.0f, std::cos(theta));
    }
    return directions;
}

std::string Describe(const std::optional<RayHit>& hit) {
    if (!hit) return "none";
    return "id " + std::to_string(hit->colliderId) + " at " + std::to_string(hit->distance);
}

// Checks that the fan reports, ray by ray, what a separate Raycast reports, to the last bit.
// Returns the number of rays that hit something; adds one failure per differing ray, labelled
// with where.
int ExpectSameAsRaycasts(const PhysicsWorld& world, const Vector3& origin,
                         const std::vector<Vector3>& directions, float maxDistance,
                         std::uint32_t mask, QueryTriggerPolicy policy, const std::string& where) {
    Hits fan(3);  // a wrong size on entry must not matter
    world.RaycastFan(origin, directions, maxDistance, mask, policy, fan);
    EXPECT_EQ(fan.size(), directions.size()) << where;
    if (fan.size() != directions.size()) return 0;
    int hits = 0;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const auto single = world.Raycast(origin, directions[i], maxDistance, mask, policy);
        const bool same =
            single.has_value() == fan[i].has_value() &&
            (!single ||
             (single->colliderId == fan[i]->colliderId && single->distance == fan[i]->distance &&
              single->point == fan[i]->point && single->normal == fan[i]->normal));
        if (!same) {
            ADD_FAILURE() << where << " ray " << i << ": Raycast " << Describe(single)
                          << ", RaycastFan " << Describe(fan[i]);
        }
        if (single) ++hits;
    }
    return hits;
}

// A seeded random scene: boxes, spheres and capsules, static and on bodies, turned, some
// triggers, some disabled, on random layers; then random fans and ray bundles through it.
class RandomScene {
public:
    RandomScene(PhysicsWorld& world, unsigned seed) : world(world), rng(seed) {}

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    bool Chance(float p) { return Uniform(0, 1) < p; }

    Quaternion AnyRotation() {
        std::normal_distribution<float> n;
        return glm::normalize(Quaternion(n(rng), n(rng), n(rng), n(rng)));
    }

    Vector3 AnyDirection() {
        std::normal_distribution<float> n;
        Vector3 v(n(rng), n(rng), n(rng));
        return glm::length(v) > 1e-3f ? glm::normalize(v) : Vector3(1, 0, 0);
    }

    ColliderDesc AnyCollider(BodyHandle body) {
        ColliderDesc d;
        d.userId = nextId++;
        d.body = body;
        d.layer = Int(0, 5);
        d.isTrigger = Chance(0.2f);
        d.enabled = !Chance(0.08f);
        switch (Int(0, 2)) {
            case 0:
                d.shape = ColliderDesc::Shape::Box;
                d.size = {Uniform(0.1f, 3), Uniform(0.1f, 3), Uniform(0.1f, 3)};
                if (Chance(0.1f)) d.size.y = Uniform(0, 0.02f);  // a sheet
                break;
            case 1:
                d.shape = ColliderDesc::Shape::Sphere;
                d.radius = Uniform(0.1f, 1.5f);
                break;
            default:
                d.shape = ColliderDesc::Shape::Capsule;
                d.radius = Uniform(0.1f, 0.8f);
                d.height = Uniform(0, 4);
                d.axis = static_cast<ColliderDesc::Axis>(Int(0, 2));
                break;
        }
        if (Chance(0.3f)) d.center = {Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f), 0};
        const float spread = body.IsSet() ? 1.5f : Extent;
        d.pose.position = {Uniform(-spread, spread), Uniform(-spread * 0.3f, spread * 0.3f),
                           Uniform(-spread, spread)};
        if (Chance(0.5f)) d.pose.rotation = AnyRotation();
        return d;
    }

    void Build() {
        const int statics = Int(10, 60);
        for (int i = 0; i < statics; ++i) centers.push_back(Add(AnyCollider({})));
        // Some scenes get a block of touching unit cubes: rays along its faces and seams meet
        // several cubes at exactly the same distance.
        grid = Chance(0.3f);
        if (grid) {
            for (int x = -2; x <= 2; ++x) {
                for (int z = -2; z <= 2; ++z) {
                    if (Chance(0.3f)) continue;
                    ColliderDesc d;
                    d.userId = nextId++;
                    d.layer = Int(0, 2);
                    d.pose.position = {static_cast<float>(x), 0.5f, static_cast<float>(z)};
                    centers.push_back(Add(d));
                }
            }
        }
        const int bodies = Int(0, 6);
        for (int b = 0; b < bodies; ++b) {
            BodyDesc bd;
            bd.pose.position = {Uniform(-Extent, Extent), Uniform(-2, 2), Uniform(-Extent, Extent)};
            bd.pose.rotation = AnyRotation();
            bd.isKinematic = Chance(0.5f);
            bd.useGravity = false;
            bd.linearVelocity = {Uniform(-1, 1), 0, Uniform(-1, 1)};
            const BodyHandle body = world.AddBody(bd);
            const int children = Int(1, 3);
            for (int c = 0; c < children; ++c) {
                Add(AnyCollider(body));
                centers.push_back(world.GetPose(body).position);
            }
        }
        // Steps move bodies and let the broadphase file objects in both of its trees.
        for (int s = Int(0, 2); s > 0; --s) world.Step(Dt);
    }

    // A ray origin: anywhere, at a collider's centre (inside it) or just off one; in a scene
    // with cubes, often on a seam plane of the block.
    Vector3 AnyOrigin() {
        if (grid && Chance(0.4f)) {
            return {Int(-6, 6) * 0.5f, Int(0, 2) * 0.5f, static_cast<float>(Int(-6, 6))};
        }
        const float pick = Uniform(0, 1);
        if (pick < 0.2f && !centers.empty()) return centers[Int(0, int(centers.size()) - 1)];
        if (pick < 0.35f && !centers.empty()) {
            return centers[Int(0, int(centers.size()) - 1)] + AnyDirection() * Uniform(0.2f, 1.6f);
        }
        return {Uniform(-Extent, Extent), Uniform(-2, 2), Uniform(-Extent, Extent)};
    }

    // Vision fans, random bundles, and rays aimed at the rims of colliders where they graze.
    std::vector<Vector3> AnyDirections(const Vector3& origin) {
        std::vector<Vector3> directions;
        const float kind = Uniform(0, 1);
        if (grid && kind < 0.2f) {
            // Along the axes and the diagonals of the block.
            return FanDirections(static_cast<float>(Int(0, 7) * 45), 360, 8);
        }
        if (kind < 0.4f) return FanDirections(Uniform(0, 360), Uniform(10, 180), Int(1, 40));
        const int count = Int(1, 30);
        for (int i = 0; i < count; ++i) {
            if (kind < 0.7f || centers.empty()) {
                directions.push_back(AnyDirection() * (Chance(0.1f) ? Uniform(0.2f, 5) : 1.0f));
            } else {
                const Vector3 target =
                    centers[Int(0, int(centers.size()) - 1)] + AnyDirection() * Uniform(0.05f, 2);
                const Vector3 toward = target - origin;
                directions.push_back(glm::length(toward) > 1e-3f ? glm::normalize(toward)
                                                                 : AnyDirection());
            }
        }
        if (Chance(0.05f)) directions.push_back(Vector3(0.0f));
        return directions;
    }

    float AnyDistance() {
        if (Chance(0.1f)) return std::numeric_limits<float>::infinity();
        return Uniform(0.5f, 25);
    }

    std::uint32_t AnyMask() {
        if (Chance(0.3f)) return ~0u;
        return static_cast<std::uint32_t>(Int(1, 63)) | (Chance(0.5f) ? 0xFFFFFFC0u : 0u);
    }

    QueryTriggerPolicy AnyPolicy() { return static_cast<QueryTriggerPolicy>(Int(0, 2)); }

private:
    static constexpr float Extent = 7.0f;

    Vector3 Add(const ColliderDesc& d) {
        handles[d.userId] = world.AddCollider(d);
        return d.body.IsSet() ? world.GetPose(d.body).position : d.pose.position;
    }

    PhysicsWorld& world;
    std::mt19937 rng;
    std::vector<Vector3> centers;
    std::uint64_t nextId = 1;
    bool grid = false;

public:
    // Each collider added, by id.
    std::map<std::uint64_t, ColliderHandle> handles;

    // A new collider, static or on no body, at position.
    void AddAt(const Vector3& position) {
        ColliderDesc d = AnyCollider({});
        d.pose.position = position;
        Add(d);
    }
};

using RaycastFanTest = PhysicsScene;

TEST_F(RaycastFanTest, MatchesSeparateRaycastsOverRandomScenes) {
    int hits = 0;
    int rays = 0;
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        PhysicsWorld sceneWorld;
        RandomScene scene(sceneWorld, seed);
        scene.Build();
        sceneWorld.SetQueriesHitTriggers(scene.Chance(0.5f));
        for (int query = 0; query < 8; ++query) {
            const Vector3 origin = scene.AnyOrigin();
            const auto directions = scene.AnyDirections(origin);
            const float distance = scene.AnyDistance();
            const std::uint32_t mask = scene.AnyMask();
            const QueryTriggerPolicy policy = scene.AnyPolicy();
            hits += ExpectSameAsRaycasts(
                sceneWorld, origin, directions, distance, mask, policy,
                "seed " + std::to_string(seed) + " query " + std::to_string(query));
            rays += static_cast<int>(directions.size());
        }
        if (HasFailure()) break;
    }
    // The scenes must exercise both outcomes, or the comparison proves little.
    EXPECT_GT(hits, rays / 5);
    EXPECT_LT(hits, rays - rays / 5);
}

TEST_F(RaycastFanTest, AFanWithAMemoGivesWhatAFanWithoutOneGivesWhateverChangesBetweenFans) {
    // One memo through a run of fans, with one change or none before each: to the scene (the
    // collider a ray meets moved a little, removed, put on another layer or disabled; a
    // collider added in a ray's way; bodies stepped; triggers turned on or off) or to the query
    // (the start by one step of float, a direction, the reach or the mask).
    int reused = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        PhysicsWorld sceneWorld;
        RandomScene scene(sceneWorld, seed);
        scene.Build();
        RaycastFanMemo memo;
        Vector3 origin = scene.AnyOrigin();
        auto directions = scene.AnyDirections(origin);
        float distance = scene.Chance(0.8f) ? scene.Uniform(3, 12) : scene.AnyDistance();
        std::uint32_t mask = scene.AnyMask();
        const QueryTriggerPolicy policy = scene.AnyPolicy();
        // A ray, the collider it meets if any, and a point in its way, picked for each round.
        std::size_t ray = 0;
        std::optional<ColliderHandle> met;
        Vector3 inRay(0.0f);
        struct Change {
            const char* what;
            bool needsMet;
            std::function<void()> apply;
        };
        const Change changes[] = {
            {"none", false, [] {}},
            {"moved", true,
             [&] {
                 PhysicsPose pose = sceneWorld.GetColliderPose(*met);
                 pose.position += Vector3(0.05f, 0, -0.05f);
                 sceneWorld.SetColliderPose(*met, pose);
             }},
            {"added", false, [&] { scene.AddAt(inRay); }},
            {"removed", true, [&] { sceneWorld.RemoveCollider(*met); }},
            {"layer", true, [&] { sceneWorld.SetColliderLayer(*met, scene.Int(0, 5)); }},
            {"disabled", true, [&] { sceneWorld.SetColliderEnabled(*met, false); }},
            {"stepped", false, [&] { sceneWorld.Step(Dt); }},
            {"triggers", false,
             [&] { sceneWorld.SetQueriesHitTriggers(!sceneWorld.GetQueriesHitTriggers()); }},
            {"start", false, [&] { origin.x = std::nextafter(origin.x, 100.0f); }},
            {"direction", false,
             [&] { directions[ray] = glm::normalize(directions[ray] + Vector3(0.01f, 0, 0)); }},
            {"reach or mask", false,
             [&] {
                 distance = scene.Chance(0.5f) ? distance * 0.5f : scene.AnyDistance();
                 mask = scene.Chance(0.5f) ? mask : scene.AnyMask();
             }},
        };
        for (int round = 0; round < 12; ++round) {
            Hits plain;
            sceneWorld.RaycastFan(origin, directions, distance, mask, policy, plain);
            ray = static_cast<std::size_t>(scene.Int(0, int(directions.size()) - 1));
            met.reset();
            for (std::size_t k = 0; k < plain.size(); ++k) {
                if (plain[(ray + k) % plain.size()]) {
                    ray = (ray + k) % plain.size();
                    met = scene.handles.at(plain[ray]->colliderId);
                    break;
                }
            }
            inRay = origin + directions[ray] * scene.Uniform(0.5f, std::min(distance, 10.0f));
            const int pick = round == 0 ? 0 : scene.Int(0, int(std::size(changes)) - 1);
            const Change& change = changes[changes[pick].needsMet && !met ? 0 : pick];
            change.apply();

            Hits withMemo(2);
            sceneWorld.RaycastFan(origin, directions, distance, mask, policy, withMemo, &memo);
            sceneWorld.RaycastFan(origin, directions, distance, mask, policy, plain);
            const std::string where = "seed " + std::to_string(seed) + " round " +
                                      std::to_string(round) + " after " + change.what;
            ASSERT_EQ(withMemo.size(), plain.size()) << where;
            for (std::size_t i = 0; i < plain.size(); ++i) {
                const bool same = plain[i].has_value() == withMemo[i].has_value() &&
                                  (!plain[i] || (plain[i]->colliderId == withMemo[i]->colliderId &&
                                                 plain[i]->distance == withMemo[i]->distance &&
                                                 plain[i]->point == withMemo[i]->point &&
                                                 plain[i]->normal == withMemo[i]->normal));
                ASSERT_TRUE(same) << where << " ray " << i << ": without a memo "
                                  << Describe(plain[i]) << ", with one " << Describe(withMemo[i]);
            }
            if (&change == &changes[0] && round > 0) ++reused;
        }
    }
    EXPECT_GT(reused, 100);  // the unchanged case, where the memo's answer is reused
}

TEST_F(RaycastFanTest, RayStartingInsideAColliderDoesNotReportIt) {
    world.AddCollider(Box(1, {0, 0, 0}, {2, 2, 2}));
    world.AddCollider(Box(2, {0, 0, 5}, {1, 1, 1}));
    const BodyHandle body = Body({0, 0, -5}, true);
    world.AddCollider(Sphere(3, {0, 0, 0}, 1.0f, body));
    world.AddCollider(Trigger(Sphere(4, {0, 0, 0}, 0.5f)));
    const std::vector<Vector3> directions{{0, 0, 1}, {0, 0, -1}, {1, 0, 0}};
    Hits fan;
    world.RaycastFan({0, 0, 0}, directions, 20, ~0u, QueryTriggerPolicy::Collide, fan);
    ASSERT_EQ(fan.size(), 3u);
    ASSERT_TRUE(fan[0] && fan[1]);
    EXPECT_EQ(fan[0]->colliderId, 2u);
    EXPECT_NEAR(fan[0]->distance, 4.5f, 1e-3f);
    EXPECT_EQ(fan[1]->colliderId, 3u);
    EXPECT_NEAR(fan[1]->distance, 4.0f, 1e-3f);
    EXPECT_FALSE(fan[2]);
    // From inside the body's sphere, the sphere is skipped as well.
    ExpectSameAsRaycasts(world, {0, 0, -5}, directions, 20, ~0u, QueryTriggerPolicy::Collide,
                         "inside sphere");
    ExpectSameAsRaycasts(world, {0.99f, 0.99f, 0.99f}, directions, 20, ~0u,
                         QueryTriggerPolicy::Collide, "inside a corner");
}

TEST_F(RaycastFanTest, GrazingRaysAgreeWithRaycastsOnEitherSideOfTheRim) {
    // A box turned 45 degrees about Y puts a vertical edge at x = sqrt(2); a sphere and a
    // capsule side by side have rims at x = 1 (sphere) and along the capsule's side.
    ColliderDesc turned = Box(1, {0, 0, 5}, {2, 2, 2});
    turned.pose.rotation = AngleAxis(45, {0, 1, 0});
    world.AddCollider(turned);
    world.AddCollider(Sphere(2, {0, 0, 12}, 1.0f));
    ColliderDesc capsule = Sphere(3, {0, 0, 18}, 0.5f);
    capsule.shape = ColliderDesc::Shape::Capsule;
    capsule.height = 3;
    capsule.axis = ColliderDesc::Axis::Z;
    world.AddCollider(capsule);
    const float edge = std::sqrt(2.0f);
    const float offsets[] = {-0.05f, -0.01f, -0.002f, -1e-4f, 0, 1e-4f, 0.002f, 0.01f, 0.05f};
    for (float rim : {edge, 1.0f, 0.5f}) {
        for (float offset : offsets) {
            const Vector3 origin{rim + offset, 0, -1};
            std::vector<Vector3> directions{{0, 0, 1},
                                            glm::normalize(Vector3(0.001f, 0, 1)),
                                            glm::normalize(Vector3(-0.001f, 0, 1))};
            ExpectSameAsRaycasts(
                world, origin, directions, 30, ~0u, QueryTriggerPolicy::Ignore,
                "rim " + std::to_string(rim) + " offset " + std::to_string(offset));
        }
    }
    // Tangents to the sphere from a point beside it.
    for (float offset : offsets) {
        const Vector3 origin{3, 0, 12};
        const float tangent = std::asin(1.0f / 3.0f) + offset;
        const std::vector<Vector3> directions{{-std::cos(tangent), 0, std::sin(tangent)}};
        ExpectSameAsRaycasts(world, origin, directions, 30, ~0u, QueryTriggerPolicy::Ignore,
                             "tangent " + std::to_string(offset));
    }
}

TEST_F(RaycastFanTest, EqualDistancesAreSettledAsRaycastSettlesThem) {
    // Overlapping boxes whose near faces share the plane z = 4: a ray through the overlap meets
    // all of them at the same distance, and the broadphase's order picks one. Insertion orders
    // and a body among them vary that order.
    for (int order = 0; order < 3; ++order) {
        PhysicsWorld w;
        const ColliderDesc a = Box(1, {0, 0, 5}, {2, 2, 2});
        const ColliderDesc b = Box(2, {0.5f, 0, 5}, {2, 2, 2});
        const ColliderDesc c = Box(3, {-0.5f, 0, 5.5f}, {2, 2, 3});
        const ColliderDesc first[] = {a, b, c};
        for (int i = 0; i < 3; ++i) w.AddCollider(first[(i + order) % 3]);
        BodyDesc kinematic;
        kinematic.pose.position = {0.25f, 0, 5};
        kinematic.isKinematic = true;
        w.AddCollider(Box(4, {0, 0, 0}, {2, 2, 2}, w.AddBody(kinematic)));
        if (order == 2) w.Step(Dt);

        const Vector3 origin{0.25f, 0, 0};
        const auto all = w.RaycastAll(origin, {0, 0, 1}, 20);
        ASSERT_GE(all.size(), 2u);
        ASSERT_EQ(all[0].distance, all[1].distance) << "the case needs a tie";
        const std::vector<Vector3> directions{{0, 0, 1}, glm::normalize(Vector3(0.05f, 0, 1))};
        ExpectSameAsRaycasts(w, origin, directions, 20, ~0u, QueryTriggerPolicy::UseGlobal,
                             "order " + std::to_string(order));
    }
}

TEST_F(RaycastFanTest, AShapeWhoseBoundStartsNearerDoesNotHideANearerHitInFrontOfIt) {
    // A long wall slanting away, whose bounding sphere holds the start, with a small box and a
    // sphere standing in front of it: the rays that cross the box or the sphere meet them
    // first, though the wall's bound is the nearest; the other rays meet the wall.
    ColliderDesc wall = Box(1, {6, 0, 10}, {0.5f, 2, 30});
    wall.pose.rotation = AngleAxis(-20, {0, 1, 0});
    world.AddCollider(wall);
    world.AddCollider(Box(2, {2, 0, 9}, {1, 1, 1}));
    world.AddCollider(Sphere(3, {3.5f, 0, 12}, 1));
    std::vector<Vector3> directions;
    for (int i = 0; i <= 16; ++i) {
        const float theta = 2.5f * static_cast<float>(i) * 0.017453292f;
        directions.emplace_back(std::sin(theta), 0, std::cos(theta));
    }
    Hits fan;
    world.RaycastFan({0, 0, 0}, directions, 30, ~0u, QueryTriggerPolicy::UseGlobal, fan);
    std::set<std::uint64_t> met;
    for (const auto& hit : fan) {
        if (hit) met.insert(hit->colliderId);
    }
    EXPECT_EQ(met, (std::set<std::uint64_t>{1, 2, 3}));
    ExpectSameAsRaycasts(world, {0, 0, 0}, directions, 30, ~0u, QueryTriggerPolicy::UseGlobal,
                         "slanted wall");
}

TEST_F(RaycastFanTest, CompoundChildrenAreMaskedOneByOne) {
    const BodyHandle body = Body({0, 0, 5}, true);
    world.AddCollider(OnLayer(Sphere(50, {0, 0, 0}, 0.5f, body), 5));
    world.AddCollider(OnLayer(Sphere(60, {0, 0, 2}, 0.5f, body), 6));
    Hits fan;
    world.RaycastFan({0, 0, 0}, {{0, 0, 1}}, 20, 1u << 6, QueryTriggerPolicy::UseGlobal, fan);
    ASSERT_TRUE(fan[0]);
    EXPECT_EQ(fan[0]->colliderId, 60u);
    EXPECT_NEAR(fan[0]->distance, 6.5f, 1e-3f);
    world.RaycastFan({0, 0, 0}, {{0, 0, 1}}, 20, 1u << 7, QueryTriggerPolicy::UseGlobal, fan);
    EXPECT_FALSE(fan[0]);
}

TEST_F(RaycastFanTest, DegenerateArgumentsFindNothingAndBadNumbersAreReported) {
    world.AddCollider(Box(1, {0, 0, 5}, {1, 1, 1}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Hits fan(5);
    world.RaycastFan({0, 0, 0}, {}, 20, ~0u, QueryTriggerPolicy::UseGlobal, fan);
    EXPECT_TRUE(fan.empty());

    world.RaycastFan({0, 0, 0}, {{0, 0, 1}, {0, 0, 0}, {nan, 0, 1}, {0, 0, 3}}, 20, ~0u,
                     QueryTriggerPolicy::UseGlobal, fan);
    ASSERT_EQ(fan.size(), 4u);
    EXPECT_TRUE(fan[0] && fan[3]);
    EXPECT_FALSE(fan[1] || fan[2]);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("direction 2 is not finite"), std::string::npos) << errors[0];

    struct Case {
        const char* what;
        Vector3 origin;
        float distance;
        std::uint32_t mask;
        bool reported;
    };
    for (const Case& c : {Case{"zero distance", {0, 0, 0}, 0, ~0u, false},
                          Case{"negative distance", {0, 0, 0}, -1, ~0u, false},
                          Case{"empty mask", {0, 0, 0}, 20, 0, false},
                          Case{"NaN distance", {0, 0, 0}, nan, ~0u, true},
                          Case{"NaN origin", {nan, 0, 0}, 20, ~0u, true}}) {
        errors.clear();
        world.RaycastFan(c.origin, {{0, 0, 1}}, c.distance, c.mask, QueryTriggerPolicy::UseGlobal,
                         fan);
        ASSERT_EQ(fan.size(), 1u) << c.what;
        EXPECT_FALSE(fan[0]) << c.what;
        EXPECT_EQ(errors.size(), c.reported ? 1u : 0u) << c.what;
    }
}

using PhysicsFanFacadeTest = PhysicsEngineTest;

TEST_F(PhysicsFanFacadeTest, ReportsTheCollidersThatRaycastReports) {
    Entity& wall = Make("Wall", {0, 0, 6});
    wall.AddComponent<BoxCollider>()->SetSize({8, 2, 1});
    Entity& player = Make("Player", {1, 0, 3});
    player.AddComponent<Rigidbody>()->SetIsKinematic(true);
    player.AddComponent<SphereCollider>()->SetRadius(0.5f);
    Entity& sensor = Make("Sensor", {-2, 0, 2});
    auto* sensorBox = sensor.AddComponent<BoxCollider>();
    sensorBox->SetIsTrigger(true);
    engine.RunFrames(1);

    const auto directions = FanDirections(0, 90, 20);
    for (QueryTriggerInteraction query :
         {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide}) {
        std::vector<std::optional<RaycastHit>> fan;
        Physics::RaycastFan({0, 0, 0}, directions, 10, Physics::AllLayers, query, fan);
        ASSERT_EQ(fan.size(), directions.size());
        int seen = 0;
        for (std::size_t i = 0; i < directions.size(); ++i) {
            RaycastHit single;
            const bool found =
                Physics::Raycast({0, 0, 0}, directions[i], single, 10, Physics::AllLayers, query);
            ASSERT_EQ(found, fan[i].has_value()) << "ray " << i;
            if (!found) continue;
            EXPECT_EQ(fan[i]->collider, single.collider) << "ray " << i;
            EXPECT_EQ(fan[i]->entity, single.entity) << "ray " << i;
            EXPECT_EQ(fan[i]->rigidbody, single.rigidbody) << "ray " << i;
            EXPECT_EQ(fan[i]->distance, single.distance) << "ray " << i;
            seen |= fan[i]->collider == sensorBox ? 1 : fan[i]->entity == &player ? 2 : 4;
        }
        // The wall and the player are in the fan; the trigger only when triggers count.
        EXPECT_EQ(seen, query == QueryTriggerInteraction::Collide ? 7 : 6);
    }
}

TEST_F(PhysicsFanFacadeTest, AnAnswerReusedForTheNextFanHoldsOnlyThatFansHits) {
    // The caller's answer is kept from fan to fan: a ray that hit before and misses now must
    // come back empty, and the answer takes the new number of directions.
    Entity& wall = Make("Wall", {0, 0, 6});
    wall.AddComponent<BoxCollider>()->SetSize({8, 2, 1});
    engine.RunFrames(1);
    std::vector<std::optional<RaycastHit>> fan;
    Physics::RaycastFan({0, 0, 0}, FanDirections(0, 90, 20), 10, Physics::AllLayers,
                        QueryTriggerInteraction::UseGlobal, fan);
    ASSERT_EQ(fan.size(), 21u);
    ASSERT_TRUE(fan[10]);

    wall.SetActive(false);
    for (int steps : {20, 4}) {
        Physics::RaycastFan({0, 0, 0}, FanDirections(0, 90, steps), 10, Physics::AllLayers,
                            QueryTriggerInteraction::UseGlobal, fan);
        ASSERT_EQ(fan.size(), static_cast<std::size_t>(steps) + 1);
        for (std::size_t i = 0; i < fan.size(); ++i) EXPECT_FALSE(fan[i]) << steps << " " << i;
    }
}

}  // namespace
}  // namespace nw::test
