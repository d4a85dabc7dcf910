/*
 * Checks weighted picking of an integer from a range, mostly by drawing many times and comparing
 * the share of each result with the expected one. The fixture fixes the random seed, silences the
 * console and collects error lines through a log sink. Refused input is recognised by the result
 * -1 together with the logged text.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kit/utilities/RandomWeighted.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace nw {
namespace {

// Captures error lines and keeps the console quiet.
class RandomWeightedTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        sink_ = Log::AddSink([this](LogChannel channel, const std::string& line) {
            if (channel == LogChannel::Error) errors_.push_back(line);
        });
        // A fixed seed makes the draws repeat from run to run, so the tolerances below cannot fail
        // by chance on one run and pass on the next.
        Random::SetSeed(1234);
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's address, so it has to go before the fixture is
        // destroyed.
        Log::RemoveSink(sink_);
        Log::SetConsoleEnabled(true);
    }

    // Share of each result over many picks.
    std::map<int, double> Distribution(int min, int max, const std::vector<WeightedNumber>& table,
                                       int draws = 60000) {
        // Holds counts first and shares after the division. A number that was never drawn has no
        // key, so the size shows how many different results came up. Reading share[v] for a
        // missing key would add it, which is why tests check the size first.
        std::map<int, double> share;
        for (int i = 0; i < draws; ++i) share[RandomWeighted::PickRandom(min, max, table)] += 1;
        for (auto& [value, count] : share) count /= draws;
        return share;
    }

    std::uint64_t sink_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(RandomWeightedTest, EmptyTableSharesEvenly) {
    auto share = Distribution(1, 3, {});
    ASSERT_EQ(share.size(), 3u);
    for (int v : {1, 2, 3}) EXPECT_NEAR(share[v], 1.0 / 3, 0.01) << v;
    EXPECT_TRUE(errors_.empty());
}

TEST_F(RandomWeightedTest, FixedWeightsAndTheRestShareWhatIsLeft) {
    // 2 keeps its 0.7; the remaining 0.3 is split among 1, 3 and 4, giving 0.1 each.
    auto share = Distribution(1, 4, {{2, 0.7f}});
    ASSERT_EQ(share.size(), 4u);
    EXPECT_NEAR(share[2], 0.7, 0.01);
    for (int v : {1, 3, 4}) EXPECT_NEAR(share[v], 0.1, 0.01) << v;
}

TEST_F(RandomWeightedTest, EntriesOutsideTheRangeStillCountAndTheLastTakesTheRest) {
    // The entry for 7 shrinks the share of 1..3 to 0.25 each; what is left over falls to the
    // last candidate, which is taken without a test.
    auto share = Distribution(1, 3, {{7, 0.5f}});
    ASSERT_EQ(share.size(), 3u);
    EXPECT_NEAR(share[1], 0.25, 0.01);
    EXPECT_NEAR(share[2], 0.25, 0.01);
    EXPECT_NEAR(share[3], 0.5, 0.01);
}

TEST_F(RandomWeightedTest, SingleNumberRangeAlwaysPicksIt) {
    for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomWeighted::PickRandom(5, 5, {}), 5);
}

TEST_F(RandomWeightedTest, TableUpToATenthOfAPercentOverOneIsAccepted) {
    // The weights add up to 1.0005, inside the tolerance of 0.001. The next test uses 1.002, which
    // is beyond it.
    auto share = Distribution(1, 2, {{1, 0.5f}, {2, 0.5005f}}, 5000);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(share.count(-1), 0u);
    EXPECT_NEAR(share[1], 0.5, 0.03);
}

TEST_F(RandomWeightedTest, HeavierTableIsRefused) {
    // A refused call returns -1 and logs exactly one error, so -1 is only a clear failure sign for
    // ranges that do not contain it.
    EXPECT_EQ(RandomWeighted::PickRandom(1, 2, {{1, 0.5f}, {2, 0.502f}}), -1);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "The used weight table is greater than 1!");
}

TEST_F(RandomWeightedTest, ReversedRangeIsRefused) {
    EXPECT_EQ(RandomWeighted::PickRandom(4, 3, {}), -1);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "Minimum value is greater than maximum value!");
}

TEST_F(RandomWeightedTest, LookupHelpersUseTheFirstMatch) {
    // 3 is listed twice, with 0.2 and 0.4, to show that the earlier entry wins. A number that is
    // not listed has weight 0.
    std::vector<WeightedNumber> table = {{3, 0.2f}, {5, 0.1f}, {3, 0.4f}};
    EXPECT_TRUE(RandomWeighted::ContainsNumber(table, 5));
    EXPECT_FALSE(RandomWeighted::ContainsNumber(table, 4));
    EXPECT_FLOAT_EQ(RandomWeighted::GetWeight(table, 3), 0.2f);
    EXPECT_EQ(RandomWeighted::GetWeight(table, 4), 0.0f);
}

}  // namespace
}  // namespace nw
