/*
 * Checks points on a quadratic Bezier curve against the weights u², 2ut and t² with u = 1 - t,
 * comparing each component within 1e-5.
 */
#include <gtest/gtest.h>

#include "kit/utilities/ZBezier.h"

namespace nw {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(ZBezier, QuadraticPointsAndClamping) {
    const Vector3 p1(0, 0, 0), p2(2, 4, -2), p3(4, 0, 8);
    ExpectNear(ZBezier::GetPointOnQuadraticCurve(0, p1, p2, p3), p1);
    ExpectNear(ZBezier::GetPointOnQuadraticCurve(1, p1, p2, p3), p3);
    ExpectNear(ZBezier::GetPointOnQuadraticCurve(0.5f, p1, p2, p3),
               0.25f * p1 + 0.5f * p2 + 0.25f * p3);
    // u = 0.75: 0.5625 p1 + 0.375 p2 + 0.0625 p3
    ExpectNear(ZBezier::GetPointOnQuadraticCurve(0.25f, p1, p2, p3),
               0.5625f * p1 + 0.375f * p2 + 0.0625f * p3);
    // A parameter outside 0..1 is clamped, so 2 gives the end point and -1 the start point instead
    // of a point beyond the curve.
    ExpectNear(ZBezier::GetPointOnQuadraticCurve(2, p1, p2, p3), p3);
    ExpectNear(ZBezier::GetPointOnQuadraticCurve(-1, p1, p2, p3), p1);
}

}  // namespace
}  // namespace nw
