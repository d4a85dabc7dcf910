/*
 * Pins the conventions of the math helpers: +z is forward, +x right and +y up, with angles in
 * degrees. Rotations are checked by turning an axis and comparing the vector, or by the angle
 * between two quaternions. The last tests cover colour blending and the finite check.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/base/Math.h"

namespace nw {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, YawTurnsForwardTowardRight) {
    ExpectNear(EulerDegrees({0, 90, 0}) * Vector3(0, 0, 1), {1, 0, 0});
    // Positive pitch tips forward down: +z goes to -y.
    ExpectNear(EulerDegrees({90, 0, 0}) * Vector3(0, 0, 1), {0, -1, 0});
}

TEST(Math, EulerRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {350, 100, 5}};
    for (const Vector3& e : cases) {
        Quaternion q = EulerDegrees(e);
        Quaternion back = EulerDegrees(ToEulerDegrees(q));
        // Compares rotations, not angles, since one rotation has many Euler triples: 350 and -10
        // are the same pitch.
        EXPECT_LT(AngleBetween(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Math, LookRotationPointsForwardAlongDirection) {
    // Includes straight back and straight up; looking up is parallel to the up axis, which then
    // cannot fix the roll.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}};
    for (const Vector3& d : dirs) {
        ExpectNear(LookRotation(d) * Vector3(0, 0, 1), Normalized(d));
    }
    ExpectNear(LookRotation({1, 0, 0}) * Vector3(0, 1, 0), {0, 1, 0});
}

TEST(Math, NlerpHitsBothEndsTakesTheShorterArcAndOvershoots) {
    const Quaternion a = EulerDegrees({0, 10, 0});
    // 90 degrees from a. At 1.2 the linear weights are -0.2 and 1.2, which lands about 105 degrees
    // from a, past the 95 required below.
    const Quaternion b = EulerDegrees({0, 100, 0});
    EXPECT_LT(AngleBetween(Nlerp(a, b, 0), a), 0.01f);
    EXPECT_LT(AngleBetween(Nlerp(a, b, 1), b), 0.01f);
    // Halfway between two yaws is the middle yaw, as a unit rotation.
    const Quaternion mid = Nlerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-5f);
    EXPECT_LT(AngleBetween(mid, EulerDegrees({0, 55, 0})), 0.01f);
    // -b is the same rotation as b: the blend must not swing the long way round.
    EXPECT_LT(AngleBetween(Nlerp(a, -b, 0.5f), mid), 0.01f);
    // Not clamped: past 1 it turns beyond b.
    EXPECT_GT(AngleBetween(Nlerp(a, b, 1.2f), a), AngleBetween(b, a) + 5);
}

TEST(Math, LookFromFacesTheTargetAndKeepsTheFallbackOnOnePoint) {
    const Quaternion fallback = EulerDegrees({0, 30, 0});
    ExpectNear(LookFrom({1, 0, 1}, {1, 0, 5}, fallback) * Vector3(0, 0, 1), {0, 0, 1});
    ExpectNear(LookFrom({0, 2, 0}, {3, 2, 0}, fallback) * Vector3(0, 0, 1), {1, 0, 0});
    // Equal points give no direction; the fallback must come back unchanged, hence the exact
    // compare.
    EXPECT_EQ(LookFrom({1, 2, 3}, {1, 2, 3}, fallback), fallback);
}

TEST(Math, ColourLerpBlendsEveryChannelWithTClamped) {
    const Color a{0, 0.2f, 1, 0};
    const Color b{1, 0.6f, 0, 1};
    // Green at 0.5 is (0.2 + 0.6) / 2 = 0.4; -1 and 2 must give the ends.
    const struct {
        float t;
        Color expected;
    } cases[] = {{-1, a}, {0, a}, {0.5f, {0.5f, 0.4f, 0.5f, 0.5f}}, {1, b}, {2, b}};
    for (const auto& c : cases) {
        const Color got = Lerp(a, b, c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.t;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.t;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.t;
    }
}

TEST(Math, IsFiniteRefusesANaNOrInfinityInAnyComponent) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 3e38 is just below the float maximum; a check that squared the components would overflow and
    // refuse it.
    EXPECT_TRUE(IsFinite(Vector3(1, -2, 3e38f)));
    EXPECT_TRUE(IsFinite(Quaternion(1, 0, 0, 0)));
    for (int i = 0; i < 3; ++i) {
        Vector3 v(0);
        v[i] = nan;
        EXPECT_FALSE(IsFinite(v)) << i;
        // Overwrites the NaN, so infinity is tested by itself.
        v[i] = -inf;
        EXPECT_FALSE(IsFinite(v)) << i;
    }
    for (int i = 0; i < 4; ++i) {
        Quaternion q(1, 0, 0, 0);
        q[i] = inf;
        EXPECT_FALSE(IsFinite(q)) << i;
    }
}

}  // namespace
}  // namespace nw
