#include <gtest/gtest.h>

#include <limits>

#include "kit/motion/AnimationCurve.h"

namespace nw {
namespace {

TEST(AnimationCurve, DefaultIsTheStraightLineClampedOutsideItsKeys) {
    AnimationCurve curve;
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(curve.Evaluate(t), t, 1e-6f);
    EXPECT_EQ(curve.Evaluate(-2.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), 1.0f);
}

TEST(AnimationCurve, HermiteSegmentsFollowTheTangents) {
    // Flat tangents give the smoothstep shape 3s^2 - 2s^3, scaled to the keys.
    AnimationCurve flat({{2, 10, 0, 0}, {4, 20, 0, 0}});
    EXPECT_NEAR(flat.Evaluate(2.5f), 10 + 10 * 0.15625f, 1e-5f);
    EXPECT_NEAR(flat.Evaluate(3.0f), 15.0f, 1e-5f);
    EXPECT_NEAR(flat.Evaluate(3.5f), 10 + 10 * 0.84375f, 1e-5f);
    // A steep out-tangent pushes the start of the segment up: h10 * dt * m = 0.140625 * 2 * 5.
    AnimationCurve steep({{2, 10, 0, 5}, {4, 20, 0, 0}});
    EXPECT_NEAR(steep.Evaluate(2.5f), 10 + 10 * 0.15625f + 0.140625f * 2 * 5, 1e-5f);
}

TEST(AnimationCurve, PicksTheSegmentAroundTheTime) {
    AnimationCurve curve({{1, 1, 0, 0}, {0, 0, 0, 0}, {2, 5, 0, 0}});  // given out of order
    EXPECT_EQ(curve.keys[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 3.0f);
    EXPECT_EQ(curve.AddKey({1.5f, 7, 0, 0}), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 7.0f);
}

TEST(AnimationCurve, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve(std::vector<Keyframe>{}).Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve({{0.3f, 4, 0, 0}}).Evaluate(-1.0f), 4.0f);
    EXPECT_EQ(AnimationCurve({{0.3f, 4, 0, 0}}).Evaluate(9.0f), 4.0f);
    // An infinite tangent holds the left key's value across the segment.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(AnimationCurve({{0, 1, 0, inf}, {1, 2, 0, 0}}).Evaluate(0.9f), 1.0f);
    EXPECT_NEAR(AnimationCurve::Linear(0, 2, 4, 10).Evaluate(1.0f), 4.0f, 1e-5f);
}

}  // namespace
}  // namespace nw
