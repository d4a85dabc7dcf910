/*
 * Checks the float and the int range on the same points: random values, containment, interpolation
 * and normalisation. Both ends belong to the range in either type. Evaluate runs on past the ends
 * while GetNormalizedValue is clamped to 0..1, and ranges of zero width must still normalise to a
 * definite number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "kit/utilities/FloatRange.h"
#include "kit/utilities/IntRange.h"
#include "platform/base/Random.h"

namespace nw {
namespace {

TEST(FloatRange, RandomValuesStayInsideAndSpanTheRange) {
    Random::SetSeed(7);
    FloatRange range(2, 4);
    // Each starts at the opposite end, so the draws have to pull them apart.
    float lowest = 4, highest = 2;
    for (int i = 0; i < 20000; ++i) {
        float v = range.GetRandomValue();
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // 20000 draws over a width of 2 put about 10 values within 0.001 of each end, enough to expect
    // one there.
    EXPECT_LT(lowest, 2.001f);
    EXPECT_GT(highest, 3.999f);
}

TEST(FloatRange, ContainmentInterpolationAndNormalisation) {
    FloatRange range(0, 10);
    EXPECT_TRUE(range.IsInRange(0));
    EXPECT_TRUE(range.IsInRange(10));
    EXPECT_FALSE(range.IsInRange(10.001f));
    EXPECT_FALSE(range.IsInRange(-0.001f));

    EXPECT_FLOAT_EQ(range.Evaluate(1.5f), 15.0f);  // extrapolates
    EXPECT_FLOAT_EQ(range.Evaluate(-0.5f), -5.0f);
    // 4 + 0.25 * (8 - 4) = 5.
    EXPECT_FLOAT_EQ(FloatRange(4, 8).Evaluate(0.25f), 5.0f);

    EXPECT_FLOAT_EQ(range.GetNormalizedValue(2.5f), 0.25f);
    EXPECT_EQ(range.GetNormalizedValue(15), 1.0f);
    EXPECT_EQ(range.GetNormalizedValue(-3), 0.0f);
}

TEST(FloatRange, EmptyRangeNormalisesToAnEnd) {
    FloatRange range(3, 3);
    // In float arithmetic 2 / 0 and -2 / 0 are infinities, which clamp to 1 and 0. The value 3
    // gives NaN instead, which has no order and so needs a result of its own.
    EXPECT_EQ(range.GetNormalizedValue(5), 1.0f);
    EXPECT_EQ(range.GetNormalizedValue(1), 0.0f);
    EXPECT_EQ(range.GetNormalizedValue(3), 0.0f);  // zero over zero
    EXPECT_TRUE(range.IsInRange(3));
}

TEST(IntRange, RandomValuesIncludeBothEndsEvenly) {
    Random::SetSeed(11);
    IntRange range(2, 4);
    std::map<int, int> seen;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) ++seen[range.GetRandomValue()];
    ASSERT_EQ(seen.size(), 3u);
    for (int v : {2, 3, 4}) EXPECT_NEAR(seen[v] / double(draws), 1.0 / 3, 0.015) << v;

    EXPECT_EQ(IntRange(5, 5).GetRandomValue(), 5);
    // The largest int as upper end: an exclusive bound of top + 1 would overflow.
    const int top = std::numeric_limits<int>::max();
    for (int i = 0; i < 100; ++i) EXPECT_GE(IntRange(top - 1, top).GetRandomValue(), top - 1);
}

TEST(IntRange, ContainmentInterpolationAndNormalisation) {
    IntRange range(2, 4);
    EXPECT_TRUE(range.IsInRange(2));
    EXPECT_TRUE(range.IsInRange(4));
    EXPECT_FALSE(range.IsInRange(5));
    EXPECT_TRUE(range.IsInRange(4.0f));
    // The value must be compared as a float; cut down to int, 4.5 would become 4 and pass as
    // inside.
    EXPECT_FALSE(range.IsInRange(4.5f));
    EXPECT_FALSE(range.IsInRange(1.99f));

    EXPECT_FLOAT_EQ(IntRange(2, 6).Evaluate(0.5f), 4.0f);
    // 2 + 1.5 * (6 - 2) = 8, past the upper end; -0.5 on the next line gives 2 - 2 = 0, below the
    // lower one.
    EXPECT_FLOAT_EQ(IntRange(2, 6).Evaluate(1.5f), 8.0f);
    EXPECT_FLOAT_EQ(IntRange(2, 6).Evaluate(-0.5f), 0.0f);

    EXPECT_FLOAT_EQ(IntRange(2, 6).GetNormalizedValue(3.0f), 0.25f);
    EXPECT_EQ(IntRange(2, 6).GetNormalizedValue(9.0f), 1.0f);
    EXPECT_EQ(IntRange(2, 6).GetNormalizedValue(-9.0f), 0.0f);

    IntRange empty(3, 3);
    EXPECT_EQ(empty.GetNormalizedValue(4.0f), 1.0f);
    EXPECT_EQ(empty.GetNormalizedValue(2.0f), 0.0f);
    EXPECT_EQ(empty.GetNormalizedValue(3.0f), 0.0f);
}

}  // namespace
}  // namespace nw
