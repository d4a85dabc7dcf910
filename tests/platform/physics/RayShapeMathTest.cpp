// The exact ray tests behind the world's ray queries, checked on placed shapes without a world.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/RayShapeMath.h"

namespace nw::test {
namespace {

using physics_detail::Before;
using physics_detail::Intersect;
using physics_detail::MayMeet;
using physics_detail::QueryRay;
using physics_detail::RayShape;
using physics_detail::ShapeHit;

// Sets just what a sphere needs; id keeps its default until a test assigns one. The bound is the
// radius about the center that encloses the whole shape, so here it equals the sphere's own
// radius.
RayShape Sphere(glm::dvec3 center, double radius) {
    RayShape s;
    s.kind = RayShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    s.bound = radius;
    return s;
}

// Takes half extents, not full sizes. The bound reaches the corners: half extents of 1, 1, 1 give
// sqrt(3), about 1.73. Turning the box leaves it unchanged, since a rotation about the center
// preserves lengths.
RayShape Box(glm::dvec3 center, glm::dvec3 half, glm::dmat3 axes = glm::dmat3(1.0)) {
    RayShape s;
    s.kind = RayShape::Kind::Box;
    s.center = center;
    s.half = half;
    s.axes = axes;
    s.bound = glm::length(half);
    return s;
}

// The half height runs from the center to the middle of a cap and excludes the cap itself, so
// radius 0.5 with half height 1 reaches 1.5 from the center. The axis is an index, 0 for local X
// and 1 for local Y, taken before the axes turn the shape.
RayShape Capsule(glm::dvec3 center, double radius, double halfHeight, int axis,
                 glm::dmat3 axes = glm::dmat3(1.0)) {
    RayShape s;
    s.kind = RayShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.halfHeight = halfHeight;
    s.axis = axis;
    s.axes = axes;
    s.bound = radius + halfHeight;
    return s;
}

// Normalizing lets callers pass directions such as (1, 0, 1) while length and hit distances stay
// in world units. The direction must not be zero, as it has no unit vector.
QueryRay Ray(glm::dvec3 from, glm::dvec3 direction, double length) {
    return QueryRay{from, glm::normalize(direction), length};
}

// A quarter turn about Y: local X points along world -Z, local Z along world +X.
const glm::dmat3 QuarterTurnY(glm::dvec3(0, 0, -1), glm::dvec3(0, 1, 0), glm::dvec3(1, 0, 0));

// The normal is compared only when a distance is given, so cases that must miss leave it out.
struct Case {
    std::string name;
    RayShape shape;
    QueryRay ray;
    std::optional<double> distance;  // none: the ray must miss
    glm::dvec3 normal{0.0};
};

const glm::dvec3 Z(0, 0, 1);
const glm::dvec3 Origin(0.0);

std::vector<Case> Cases() {
    // A ray at height 1.2 passes 0.2 above the cap's middle at height 1. With radius 0.5, half the
    // chord is sqrt(0.25 - 0.04), about 0.458, so the ray enters at about 4.542.
    const double capEdge = 5.0 - std::sqrt(0.25 - 0.04);
    // The table fixes the edge rules: touching a rim or reaching a surface exactly at the ray's
    // end is a hit, a start on the surface heading in hits at 0, and a start inside misses. The
    // turned box has its local X half extent of 2 along world Z, so its near face is at 5 - 2 = 3.
    return {
        {"sphere ahead", Sphere({0, 0, 5}, 1), Ray(Origin, Z, 10), 4.0, {0, 0, -1}},
        {"sphere off to the side", Sphere({2, 0, 5}, 1), Ray(Origin, Z, 10), {}},
        {"sphere grazed at its rim", Sphere({1, 0, 5}, 1), Ray(Origin, Z, 10), 5.0, {-1, 0, 0}},
        {"sphere behind the start", Sphere({0, 0, -5}, 1), Ray(Origin, Z, 10), {}},
        {"sphere beyond the reach", Sphere({0, 0, 5}, 1), Ray(Origin, Z, 3.5), {}},
        {"sphere reached exactly", Sphere({0, 0, 5}, 1), Ray(Origin, Z, 4), 4.0, {0, 0, -1}},
        {"start inside a sphere", Sphere({0, 0, 0.5}, 1), Ray(Origin, Z, 10), {}},
        {"start on a sphere heading in", Sphere({0, 0, 1}, 1), Ray(Origin, Z, 10), 0.0, {0, 0, -1}},
        {"box ahead", Box({0, 0, 5}, {1, 1, 1}), Ray(Origin, Z, 10), 4.0, {0, 0, -1}},
        {"box from above",
         Box({0, 0, 0}, {1, 1, 1}),
         Ray({0, 5, 0}, {0, -1, 0}, 10),
         4.0,
         {0, 1, 0}},
        {"box turned a quarter",
         Box({0, 0, 5}, {2, 1, 0.5}, QuarterTurnY),
         Ray(Origin, Z, 10),
         3.0,
         {0, 0, -1}},
        {"box missed beside a parallel slab",
         Box({0, 0, 5}, {1, 1, 1}),
         Ray({1.5, 0, 0}, Z, 10),
         {}},
        {"box passed diagonally", Box({3, 0, 0}, {1, 1, 1}), Ray(Origin, {1, 0, 1}, 10), {}},
        {"start inside a box", Box({0, 0, 0}, {1, 1, 1}), Ray(Origin, Z, 10), {}},
        {"capsule side", Capsule({0, 0, 5}, 0.5, 1, 1), Ray(Origin, Z, 10), 4.5, {0, 0, -1}},
        {"capsule cap from its axis",
         Capsule({0, 0, 5}, 0.5, 1, 1),
         Ray({0, 5, 5}, {0, -1, 0}, 10),
         3.5,
         {0, 1, 0}},
        {"capsule cap beside the side", Capsule({0, 0, 5}, 0.5, 1, 1), Ray({0, 1.2, 0}, Z, 10),
         capEdge, glm::normalize(glm::dvec3(0, 0.2, capEdge - 5.0))},
        {"capsule on its X axis", Capsule({0, 0, 5}, 0.5, 1, 0), Ray({1.2, 0, 0}, Z, 10), capEdge,
         glm::normalize(glm::dvec3(0.2, 0, capEdge - 5.0))},
        {"capsule turned a quarter",
         Capsule({0, 0, 5}, 0.5, 1, 0, QuarterTurnY),
         Ray({0, 0, 10}, -Z, 10),
         3.5,
         {0, 0, 1}},
        {"capsule above its cap", Capsule({0, 0, 5}, 0.5, 1, 1), Ray({0, 1.6, 0}, Z, 10), {}},
        {"start inside a capsule", Capsule({0, 0, 0}, 0.5, 1, 1), Ray({0, 1.2, 0}, Z, 10), {}},
    };
}

TEST(RayShapeMathTest, IntersectFindsTheExactEntryOrMisses) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        RayShape shape = c.shape;
        // A value other than the default shows that the hit carries the id of the shape it met.
        shape.id = 7;
        ShapeHit hit;
        const bool met = Intersect(shape, c.ray, hit);
        // Stops the whole test on a mismatch, so the expected distance is never read when it is
        // empty.
        ASSERT_EQ(met, c.distance.has_value());
        if (!met) continue;
        EXPECT_NEAR(hit.distance, *c.distance, 1e-9);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-9);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-9);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-9);
        EXPECT_EQ(hit.id, 7u);
        // The fan's cheap pre-test must never drop a shape the exact test meets.
        EXPECT_TRUE(MayMeet(shape, c.ray));
    }
}

// The pre-test may accept a shape that the ray misses, but must not reject one it meets. Here the
// rejected spheres all stay clear of the segment: the last starts at z = 11, while the ray ends at
// 10.
TEST(RayShapeMathTest, MayMeetRulesOutShapesAwayFromTheRay) {
    const QueryRay ray = Ray(Origin, Z, 10);
    EXPECT_FALSE(MayMeet(Sphere({3, 0, 5}, 1), ray));        // beside it
    EXPECT_FALSE(MayMeet(Sphere({0, 0, -3}, 1), ray));       // behind the start
    EXPECT_FALSE(MayMeet(Sphere({0, 0, 12}, 1), ray));       // past its reach
    // The ray passes 0.5 outside the box's near face, yet the center is 1.5 away and the bound
    // about 1.73.
    EXPECT_TRUE(MayMeet(Box({1.5, 0, 5}, {1, 1, 1}), ray));  // box corner within the bound
}

// Distance decides first: farLow has the lowest id and still comes last. At the equal distance
// 1.0, id 3 precedes id 9, so ties have one fixed winner.
TEST(RayShapeMathTest, BeforeOrdersByDistanceThenId) {
    const ShapeHit nearHigh{1.0, {}, 9};
    const ShapeHit farLow{2.0, {}, 1};
    const ShapeHit nearLow{1.0, {}, 3};
    EXPECT_TRUE(Before(nearHigh, farLow));
    EXPECT_FALSE(Before(farLow, nearHigh));
    EXPECT_TRUE(Before(nearLow, nearHigh));
    EXPECT_FALSE(Before(nearHigh, nearLow));
    // A hit does not come before itself, which a strict ordering requires.
    EXPECT_FALSE(Before(nearLow, nearLow));
}

}  // namespace
}  // namespace nw::test
