/*
 * Checks how EasingEquationsParameters fills its four records: those handed to a constructor are
 * kept by pointer, and the remaining ones are created with default values. ExpectDefaults carries
 * the shared assertions, and the constructor tests switch off its check for the record they
 * supplied themselves. The last test covers the value-taking constructors of the records.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kit/motion/EasingEquationsParameters.h"

namespace nw {
namespace {

// A false flag skips the value check for a record the caller supplied, but all four pointers must
// still be set. The ASSERT leaves this helper before a null record could be dereferenced.
void ExpectDefaults(const EasingEquationsParameters& p, bool custom, bool power, bool back,
                    bool elastic) {
    ASSERT_TRUE(p.Custom && p.EaseInOut && p.EaseInOutBack && p.EaseInOutElastic);
    if (custom) {
        EXPECT_EQ(p.Custom->Curve, AnimationCurve());
    }
    if (power) {
        EXPECT_EQ(p.EaseInOut->EasingPower, 2);
    }
    if (back) {
        EXPECT_EQ(p.EaseInOutBack->BackPower, 1.5f);
    }
    if (elastic) {
        EXPECT_EQ(p.EaseInOutElastic->ElasticityPower, 0.5f);
    }
}

TEST(EasingEquationsParameters, DefaultConstructorMakesFourDefaultRecords) {
    EasingEquationsParameters p;
    ExpectDefaults(p, true, true, true, true);
    EXPECT_FLOAT_EQ(p.Custom->Curve.Evaluate(0.4f), 0.4f);
    // Each instance gets records of its own.
    EasingEquationsParameters q;
    // This compares shared_ptr addresses, not values: both records hold power 2, yet editing one
    // must not retune the other.
    EXPECT_NE(p.EaseInOut, q.EaseInOut);
}

TEST(EasingEquationsParameters, SingleRecordConstructorsShareTheGivenRecord) {
    auto custom = std::make_shared<CustomParameters>();
    auto power = std::make_shared<EaseInOutParameters>(4);
    auto back = std::make_shared<EaseInOutBackParameters>(3.0f);
    auto elastic = std::make_shared<EaseInOutElasticParameters>(0.2f);

    EasingEquationsParameters a(custom);
    EXPECT_EQ(a.Custom, custom);
    ExpectDefaults(a, false, true, true, true);

    EasingEquationsParameters b(power);
    EXPECT_EQ(b.EaseInOut, power);
    ExpectDefaults(b, true, false, true, true);

    EasingEquationsParameters c(back);
    EXPECT_EQ(c.EaseInOutBack, back);
    ExpectDefaults(c, true, true, false, true);

    EasingEquationsParameters d(elastic);
    EXPECT_EQ(d.EaseInOutElastic, elastic);
    ExpectDefaults(d, true, true, true, false);

    EasingEquationsParameters all(custom, power, back, elastic);
    EXPECT_EQ(all.Custom, custom);
    EXPECT_EQ(all.EaseInOut, power);
    EXPECT_EQ(all.EaseInOutBack, back);
    EXPECT_EQ(all.EaseInOutElastic, elastic);
    // The count shows that the constructors keep the given pointer; copying the record instead
    // would leave it at 1.
    EXPECT_EQ(power.use_count(), 3);  // here, in b and in all
}

TEST(EasingEquationsParameters, RecordConstructorsStoreTheirValue) {
    EXPECT_EQ(EaseInOutParameters(5).EasingPower, 5);
    EXPECT_EQ(EaseInOutBackParameters(2.5f).BackPower, 2.5f);
    EXPECT_EQ(EaseInOutElasticParameters(0.7f).ElasticityPower, 0.7f);
}

}  // namespace
}  // namespace nw
