/*
 * Compares the easing formulas with reference values and checks the properties that motions rely
 * on. Two tables, one for default tuning and one for changed tuning, go through ExpectTable and so
 * through the GetEaseFloat dispatch; other tests call single formulas directly. Separate cases
 * cover shared and missing records, kinds outside the table, joints between curve segments, exact
 * end values and progress outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "kit/motion/EasingEquationsParameters.h"
#include "kit/motion/EasingType.h"
#include "kit/motion/MotionEquations.h"

namespace nw {
namespace {

// Quarters are exact in binary floating point, so the inputs add no rounding of their own.
constexpr std::array<float, 5> kTimes = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

// One easing kind with its five results; expected[i] belongs to kTimes[i], so the two arrays must
// keep the same length and order.
struct Row {
    MotionType kind;
    std::array<float, 5> expected;  // at kTimes
};

// Reference values worked out from the formulas in double precision.
// Default tuning: power 2, back 1.5, elasticity 0.5, straight custom curve.
const std::vector<Row> kDefaultRows = {
    {MotionType::Custom, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {MotionType::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {MotionType::EaseIn, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {MotionType::EaseOut, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {MotionType::EaseInOut, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {MotionType::EaseInBack, {0.0f, -0.0546875f, -0.0625f, 0.2109375f, 1.0f}},
    {MotionType::EaseOutBack, {0.0f, 0.7890625f, 1.0625f, 1.0546875f, 1.0f}},
    {MotionType::EaseInOutBack, {0.0f, -0.08046875f, 0.5f, 1.08046875f, 1.0f}},
    {MotionType::EaseInElastic, {0.0f, -0.00552427173f, 0.03125f, -0.176776695f, 1.0f}},
    {MotionType::EaseOutElastic, {0.0f, 1.1767767f, 0.96875f, 1.00552427f, 1.0f}},
    {MotionType::EaseInOutElastic, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {MotionType::EaseInBounce, {0.0f, 0.02734375f, 0.234375f, 0.52734375f, 1.0f}},
    {MotionType::EaseOutBounce, {0.0f, 0.47265625f, 0.765625f, 0.97265625f, 1.0f}},
    {MotionType::EaseInOutBounce, {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
};

// Tuned: power 3, back 2, elasticity 0.3, custom curve from (0, 0) to (1, 2) with flat tangents.
const std::vector<Row> kTunedRows = {
    {MotionType::Custom, {0.0f, 0.3125f, 1.0f, 1.6875f, 2.0f}},
    {MotionType::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {MotionType::EaseIn, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {MotionType::EaseOut, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {MotionType::EaseInOut, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {MotionType::EaseInBack, {0.0f, -0.078125f, -0.125f, 0.140625f, 1.0f}},
    {MotionType::EaseOutBack, {0.0f, 0.859375f, 1.125f, 1.078125f, 1.0f}},
    {MotionType::EaseInOutBack, {0.0f, -0.128125f, 0.5f, 1.128125f, 1.0f}},
    {MotionType::EaseInElastic, {0.0f, 0.00497719684f, -0.00695377919f, -0.110218467f, 1.0f}},
    {MotionType::EaseOutElastic, {0.0f, 1.11021847f, 1.00695378f, 0.995022803f, 1.0f}},
    {MotionType::EaseInOutElastic, {0.0f, -0.00347688959f, 0.5f, 1.00347689f, 1.0f}},
    {MotionType::EaseInBounce, {0.0f, 0.02734375f, 0.234375f, 0.52734375f, 1.0f}},
    {MotionType::EaseOutBounce, {0.0f, 0.47265625f, 0.765625f, 0.97265625f, 1.0f}},
    {MotionType::EaseInOutBounce, {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
};

// Evaluates every row at every time with one parameter set. For EaseIn at 0.25, power 2 gives
// 0.0625 and power 3 gives 0.015625, so a dispatch that ignored its record would fail on the tuned
// table.
void ExpectTable(const std::vector<Row>& rows, const EasingEquationsParameters& p) {
    for (const Row& row : rows) {
        for (size_t i = 0; i < kTimes.size(); ++i) {
            EXPECT_NEAR(MotionEquations::GetEaseFloat(kTimes[i], row.kind, p), row.expected[i],
                        2e-6f)
                << "kind " << static_cast<int>(row.kind) << " at t = " << kTimes[i];
        }
    }
}

TEST(MotionEquations, DispatchWithDefaultTuningMatchesFormulas) {
    ExpectTable(kDefaultRows, EasingEquationsParameters());
}

TEST(MotionEquations, DispatchReadsTheRecordOfEachKind) {
    auto custom = std::make_shared<CustomParameters>();
    // Keys are time, value, in tangent and out tangent. Flat tangents give an S-shaped curve: at
    // 0.25 it is 2 * (3 * 0.0625 - 2 * 0.015625) = 0.3125, as in the tuned table.
    custom->Curve = AnimationCurve({{0, 0, 0, 0}, {1, 2, 0, 0}});
    EasingEquationsParameters p(custom, std::make_shared<EaseInOutParameters>(3),
                                std::make_shared<EaseInOutBackParameters>(2.0f),
                                std::make_shared<EaseInOutElasticParameters>(0.3f));
    ExpectTable(kTunedRows, p);
}

TEST(MotionEquations, EasingTypeOverloadUsesItsKindAndSharedParameters) {
    auto shared =
        std::make_shared<EasingEquationsParameters>(std::make_shared<EaseInOutParameters>(3));
    EasingType in(MotionType::EaseIn, shared);
    EasingType out(MotionType::EaseOut, shared);
    // With power 3, easing in gives 0.5^3 = 0.125 and easing out gives 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(MotionEquations::GetEaseFloat(0.5f, in), 0.125f);
    EXPECT_FLOAT_EQ(MotionEquations::GetEaseFloat(0.5f, out), 0.875f);
    // Editing the shared record retunes every easing that uses it.
    shared->EaseInOut->EasingPower = 2;
    EXPECT_FLOAT_EQ(MotionEquations::GetEaseFloat(0.5f, in), 0.25f);
    EXPECT_FLOAT_EQ(MotionEquations::GetEaseFloat(0.5f, out), 0.75f);
}

TEST(MotionEquations, KindOutsideTheTableGivesZero) {
    EasingEquationsParameters p;
    // The tables list fourteen kinds, so 14 is the first number past them when counting from 0.
    // The result must be 0 even at t = 1, where a listed kind would give a nonzero value.
    for (int kind : {14, -1, 1000}) {
        for (float t : kTimes) {
            EXPECT_EQ(MotionEquations::GetEaseFloat(t, static_cast<MotionType>(kind), p), 0.0f)
                << kind;
        }
    }
}

TEST(MotionEquations, MissingRecordsAndParametersFallBackToDefaults) {
    EasingEquationsParameters p(nullptr, nullptr, nullptr, nullptr);
    ExpectTable(kDefaultRows, p);
    // A default EasingType gives 0.5^2 = 0.25 here, the value of EaseIn in the default table.
    EXPECT_FLOAT_EQ(MotionEquations::GetEaseFloat(0.5f, EasingType()), 0.25f);
}

// The sign of (t - 1)^power depends on whether the power is odd, so the formula has to compensate.
// At t = 0.5 and power 3 the right value is 1 - 0.125 = 0.875; with the wrong sign it would be
// 1.125 and break the upper limit.
TEST(MotionEquations, OddPowersEaseOutTheSameWayAsEvenOnes) {
    for (int power : {2, 3, 5}) {
        float previous = 0;
        for (float t = 0.05f; t <= 1.0f; t += 0.05f) {
            float out = MotionEquations::EaseOut(t, power);
            EXPECT_GT(out, previous) << "power " << power << " t " << t;
            EXPECT_LE(out, 1.0f) << "power " << power << " t " << t;
            previous = out;
        }
        // Checked apart from the loop, because adding 0.05 repeatedly gathers rounding error and
        // may step past 1.
        EXPECT_FLOAT_EQ(MotionEquations::EaseOut(1.0f, power), 1.0f);
        EXPECT_FLOAT_EQ(MotionEquations::EaseInOut(1.0f, power), 1.0f);
        // Second half of EaseInOut mirrors the first around (0.5, 0.5).
        EXPECT_NEAR(MotionEquations::EaseInOut(0.8f, power),
                    1.0f - MotionEquations::EaseInOut(0.2f, power), 1e-6f);
    }
}

TEST(MotionEquations, EaseInOutMeetsAtHalf) {
    for (int power : {1, 2, 3, 4}) {
        EXPECT_FLOAT_EQ(MotionEquations::EaseInOut(0.5f, power), 0.5f) << power;
        // Both branches approach the meeting point from their side.
        EXPECT_NEAR(MotionEquations::EaseInOut(0.4999f, power), 0.5f, 1e-3f) << power;
        // The slope at the middle equals the power, so a step of 0.0001 changes the result by at
        // most about 0.0004 here, inside the tolerance of 0.001.
        EXPECT_NEAR(MotionEquations::EaseInOut(0.5001f, power), 0.5f, 1e-3f) << power;
    }
}

TEST(MotionEquations, BounceIsContinuousAtItsJoints) {
    const float joints[] = {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f};
    for (float j : joints) {
        // nextafter gives the largest float below the joint, which still belongs to the earlier
        // segment. The first segment is 7.5625 * t^2, and as 2.75^2 = 7.5625 it reaches 1 at 1 /
        // 2.75.
        float before = MotionEquations::EaseOutBounce(std::nextafter(j, 0.0f));
        float at = MotionEquations::EaseOutBounce(j);
        EXPECT_NEAR(before, 1.0f, 1e-5f) << j;  // the segment ending here reaches 1
        EXPECT_NEAR(at, 1.0f, 1e-5f) << j;      // the next one starts from 1
    }
    EXPECT_NEAR(MotionEquations::EaseOutBounce(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(MotionEquations::EaseInBounce(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(MotionEquations::EaseInOutBounce(0.5f), 0.5f, 1e-6f);
    // The joints are the single-precision values the tuning was made with.
    EXPECT_EQ(joints[0], 0.36363637f);
    EXPECT_EQ(joints[1], 0.72727275f);
    EXPECT_EQ(joints[2], 0.90909094f);
}

TEST(MotionEquations, BackOvershootsAndElasticEndsAreExact) {
    float maxOut = 0;
    float minIn = 0;
    for (float t = 0; t <= 1.0f; t += 0.01f) {
        // With back power 1.5 the highest value is 1.08 near t = 0.6, and easing in mirrors it
        // with -0.08 near t = 0.4. The limits of 1.05 and -0.05 leave room for the 0.01 steps.
        maxOut = std::max(maxOut, MotionEquations::EaseOutBack(t, 1.5f));
        minIn = std::min(minIn, MotionEquations::EaseInBack(t, 1.5f));
    }
    EXPECT_GT(maxOut, 1.05f);
    EXPECT_LT(minIn, -0.05f);
    EXPECT_NEAR(MotionEquations::EaseOutBack(1.0f, 1.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(MotionEquations::EaseInBack(0.0f, 1.5f), 0.0f, 1e-6f);

    // Exactly t at the ends, not 2^-10 off as the formula alone would give.
    for (float m : {0.5f, 0.3f, 0.9f}) {
        for (float t : {0.0f, 1.0f}) {
            // At 0 and 1 the expected result is t itself, so it serves as both input and
            // reference. EXPECT_EQ is deliberate: a tolerance could hide the small offset.
            EXPECT_EQ(MotionEquations::EaseInElastic(t, m), t);
            EXPECT_EQ(MotionEquations::EaseOutElastic(t, m), t);
            EXPECT_EQ(MotionEquations::EaseInOutElastic(t, m), t);
        }
    }
}

TEST(MotionEquations, FixedTuningsUsedByCallers) {
    // By hand: 0.3^2 = 0.09, 1 - 0.7^2 = 0.51 and 2 * 0.3^2 = 0.18.
    EXPECT_FLOAT_EQ(MotionEquations::EaseIn(0.3f, 2), 0.09f);
    EXPECT_FLOAT_EQ(MotionEquations::EaseOut(0.3f, 2), 0.51f);
    EXPECT_FLOAT_EQ(MotionEquations::EaseInOut(0.3f, 2), 0.18f);
    // 2^-3 * sin((0.3 - 0.125) * 4pi) + 1
    EXPECT_NEAR(MotionEquations::EaseOutElastic(0.3f, 0.5f), 1.10112712f, 2e-6f);
}

// Progress outside 0 to 1 is extrapolated, so a caller that must stay in range has to clamp for
// itself. EaseInBack at -1 with power 1 gives (-1)^2 * (2 * -1 - 1) = -3.
TEST(MotionEquations, NoFormulaClampsProgress) {
    EXPECT_FLOAT_EQ(MotionEquations::Linear(1.5f), 1.5f);
    EXPECT_FLOAT_EQ(MotionEquations::EaseIn(2.0f, 2), 4.0f);
    EXPECT_FLOAT_EQ(MotionEquations::EaseInBack(-1.0f, 1.0f), -3.0f);
}

}  // namespace
}  // namespace nw
