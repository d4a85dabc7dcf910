#include "platform/physics/RayCastBound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsTestScene.h"

namespace nw::test {
namespace {

glm::dvec3 Wide(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// The bound of a collider exactly as the world builds its Bullet shape.
RayCastBound BoundOf(const ColliderDesc& d) {
    const glm::dvec3 center = Wide(d.pose.position + d.pose.rotation * d.center);
    const glm::dmat3 axes(glm::mat3_cast(glm::dquat(d.pose.rotation)));
    switch (d.shape) {
        case ColliderDesc::Shape::Box:
            return RayCastBound::Box(center, axes, glm::max(Wide(d.size * 0.5f), 1.0e-4));
        case ColliderDesc::Shape::Sphere:
            return RayCastBound::Sphere(center, d.radius);
        case ColliderDesc::Shape::Capsule:
            break;
    }
    const double halfHeight = std::max(0.0f, d.height - 2 * d.radius) * 0.5;
    return RayCastBound::Capsule(center, axes[static_cast<int>(d.axis)], d.radius, halfHeight);
}

// Every hit the world's Bullet ray test reports must lie within what the bound allows, rays
// aimed at the rims included, where Bullet reports near misses; else RaycastFan would skip
// colliders that Raycast reports.
TEST(RayCastBoundTest, NeverRulesOutAHitThatRaycastReports) {
    std::mt19937 rng(7);
    auto uniform = [&rng](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(rng);
    };
    std::normal_distribution<float> normal;
    auto anyUnit = [&]() {
        return glm::normalize(Vector3(normal(rng), normal(rng), normal(rng)) + 1.0e-3f);
    };
    int hits = 0;
    int tight = 0;
    for (int shapeIndex = 0; shapeIndex < 600; ++shapeIndex) {
        ColliderDesc d;
        d.userId = 1;
        d.shape = static_cast<ColliderDesc::Shape>(shapeIndex % 3);
        d.size = {uniform(0.02f, 6), uniform(0.02f, 3), uniform(0.02f, 6)};
        if (shapeIndex % 7 == 0) d.size = {40, 3, 0.5f};  // a wall
        d.radius = uniform(0.05f, 2);
        d.height = uniform(0, 5);
        d.axis = static_cast<ColliderDesc::Axis>(shapeIndex % 5 % 3);
        d.center = shapeIndex % 4 == 0 ? Vector3(0.3f, -0.2f, 0.1f) : Vector3(0.0f);
        d.pose.position = {uniform(0, 60), uniform(0, 2), uniform(0, 60)};
        d.pose.rotation =
            shapeIndex % 3 == 0 ? AngleAxis(uniform(0, 360), {0, 1, 0})
            : shapeIndex % 3 == 1
                ? Quaternion(1, 0, 0, 0)
                : glm::normalize(Quaternion(normal(rng), normal(rng), normal(rng), normal(rng)));
        PhysicsWorld world;
        world.AddCollider(d);
        const RayCastBound bound = BoundOf(d);
        const float reach = glm::length(d.size) + d.radius + d.height;
        for (int r = 0; r < 60; ++r) {
            Vector3 origin = d.pose.position + anyUnit() * uniform(0, reach + 6);
            const Vector3 target = d.pose.position + anyUnit() * uniform(0, reach * 0.6f);
            if (r % 3 == 0) origin.y = target.y;  // level rays, as a vision cone casts them
            if (glm::length(target - origin) < 1.0e-3f) continue;
            const Vector3 unit = glm::normalize(target - origin);
            const float length = r % 5 == 0 ? 1000.0f : uniform(0.5f, 25);
            const auto hit = world.Raycast(origin, unit, length);
            if (!hit) continue;
            ++hits;
            // The segment as the world casts it.
            const Vector3 end = origin + unit * length;
            const std::string where =
                "shape " + std::to_string(shapeIndex) + " ray " + std::to_string(r);
            ASSERT_TRUE(bound.MayReportWithin(Wide(origin), Wide(end), hit->distance)) << where;
            if (!bound.MayReportWithin(Wide(origin), Wide(end), hit->distance - 0.5)) ++tight;
        }
    }
    ASSERT_GT(hits, 5000);
    // A bound that never rules anything out would pass the check above; it must also prune.
    EXPECT_GT(tight, hits / 4);
}

TEST(RayCastBoundTest, RulesOutWhatLiesBeforeTheNearSide) {
    const RayCastBound box = RayCastBound::Box({0, 0, 10}, glm::dmat3(1.0), {1, 1, 1});
    const RayCastBound sphere = RayCastBound::Sphere({0, 0, 10}, 1);
    for (const RayCastBound* b : {&box, &sphere}) {
        // The near side is at 9: nothing can be reported before it, anything may at it.
        EXPECT_FALSE(b->MayReportWithin({0, 0, 0}, {0, 0, 20}, 8.5));
        EXPECT_TRUE(b->MayReportWithin({0, 0, 0}, {0, 0, 20}, 9.5));
        // A ray ending short of the shape reports nothing along its whole length.
        EXPECT_FALSE(b->MayReportWithin({0, 0, 0}, {0, 0, 5}, 5));
    }
}

}  // namespace
}  // namespace nw::test
