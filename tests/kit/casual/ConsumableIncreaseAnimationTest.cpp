#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/casual/ConsumableIncreaseAnimation.h"
#include "tests/kit/casual/CasualFixture.h"

namespace nw::test {
namespace {

// With the default data an increase of 30 flies 3 units: each appears over 0.75 s (0.07 s
// apart) and flies 0.5 s to the icon, so the number starts counting at 1.25 s, the units go
// back to the pool at 1.25 + 2 * 0.07 = 1.39 s and the count (0.14 + 0.25 s long) ends at
// 1.64 s.
constexpr double kCountStart = 1.25;
constexpr double kUnitsBack = 1.39;
constexpr double kCountEnd = 1.64;
constexpr double kFrame = 1.0 / 60.0;

class ConsumableIncreaseAnimationTest : public CasualFixture {
protected:
    static std::vector<Ref<UIRect>> Taken() { return Coins().AnimationUnitsPool.GetTakenUnits(); }
    static bool AllReleased() {
        const auto& pool = Coins().AnimationUnitsPool;
        std::set<UIRect*> free;
        for (const Ref<UIRect>& u : pool.pool) free.insert(u.Get());
        // Every owned unit is free exactly once.
        return pool.GetTakenUnits().empty() &&
               static_cast<int>(pool.pool.size()) == pool.GetCurPoolMaxSize() &&
               static_cast<int>(free.size()) == pool.GetCurPoolMaxSize();
    }
};

TEST(ConsumableIncreaseAnimationCount, VisualUnitsFollowTheAddedAmountWithinTheBounds) {
    struct Case {
        float added;
        int minimum;
        int maximum;
        int expected;
    };
    const Case cases[] = {
        {0, 1, 0, 1},      {5, 1, 0, 1}, {30, 1, 0, 3},  {31, 1, 0, 4},          {1000, 1, 0, 100},
        {1000, 1, 20, 20}, {0, 0, 0, 0}, {-50, 0, 0, 0}, {1e30f, 1, 0, 1000000},
    };
    for (const Case& c : cases) {
        ConsumableIncreaseAnimationData data;
        data.MinimumVisualUnits = c.minimum;
        data.MaximumVisualUnits = c.maximum;
        EXPECT_EQ(ConsumableIncreaseAnimation::GetVisualUnitsCount(data, c.added), c.expected)
            << c.added << " min " << c.minimum << " max " << c.maximum;
    }
}

TEST_F(ConsumableIncreaseAnimationTest, UnitsBurstFlyToTheIconAndTheNumberCountsUp) {
    LoadUi();
    engine.RunFrames(1);
    const double start = Time::GetTimeExact();
    Manager().AddUnits("coins", 30);

    // Three units from the pool, hidden at first, around the canvas centre (radius 0.2 of
    // half the smaller screen side).
    const std::vector<Ref<UIRect>> units = Taken();
    ASSERT_EQ(units.size(), 3u);
    for (const Ref<UIRect>& u : units) {
        EXPECT_TRUE(u->GetEntity().IsActiveInHierarchy());
        EXPECT_EQ(u->GetTransform().GetLocalScale(), Vector3(0));
        const Vector3 p = u->GetTransform().GetPosition();
        EXPECT_LE(std::hypot(p.x - 540, p.y - 960), 0.2f * 540 + 0.01f);
    }
    EXPECT_EQ(Manager().GetConsumableUnits("coins"), 130);
    EXPECT_EQ(BarText(), "100");

    // Frame by frame: when the first unit reaches the icon, when the number first moves,
    // when the units go back, when the count is done, and how far the icon pulses.
    double firstHit = -1, countMoved = -1, unitsBack = -1, countDone = -1;
    float largestIcon = 1;
    std::vector<int> shown;
    while (Time::GetTimeExact() - start < 3) {
        engine.RunFrames(1);
        const double t = Time::GetTimeExact() - start;
        if (firstHit < 0 && units[0]->GetTransform().GetPosition() == IconPosition()) firstHit = t;
        if (countMoved < 0 && BarText() != "100") countMoved = t;
        if (unitsBack < 0 && Taken().empty()) unitsBack = t;
        if (countDone < 0 && BarText() == "130") countDone = t;
        largestIcon = std::max(largestIcon, IconScale());
        shown.push_back(std::stoi(BarText()));
    }
    EXPECT_NEAR(firstHit, kCountStart, 2 * kFrame);
    EXPECT_NEAR(countMoved, kCountStart, 3 * kFrame);
    EXPECT_NEAR(unitsBack, kUnitsBack, 2 * kFrame);
    EXPECT_NEAR(countDone, kCountEnd, 2 * kFrame);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(largestIcon, 1.1f);
    EXPECT_LE(largestIcon, 1.2f + 1e-4f);

    // Afterwards: units parked, icon and text colour back to rest, nothing playing.
    EXPECT_TRUE(AllReleased());
    for (const Ref<UIRect>& u : units) EXPECT_FALSE(u->GetEntity().IsActiveSelf());
    EXPECT_EQ(IconScale(), 1);
    EXPECT_EQ(Bar().AmountTXT()->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(Animation().IsUnitAnimationPlaying());
    EXPECT_FALSE(Animation().isBarPulseAnimationPlaying);
    EXPECT_FALSE(Animation().isBarCountAnimationPlaying);
}

TEST_F(ConsumableIncreaseAnimationTest, QuickSuccessionReusesOrAddsUnits) {
    struct Case {
        bool reuse;
        int takenAfterSecond;
    };
    for (const Case c : {Case{true, 5}, Case{false, 8}}) {
        SCOPED_TRACE(c.reuse ? "reuse" : "no reuse");
        Prefs::DeleteAll();
        LoadUi(c.reuse ? R"(, "ReusePreviousUnits": true)" : "");
        Manager().AddUnits("coins", 30);
        const std::vector<Ref<UIRect>> first = Taken();
        engine.RunSeconds(0.3f);
        Manager().AddUnits("coins", 50);
        const std::vector<Ref<UIRect>> second = Taken();
        ASSERT_EQ(static_cast<int>(second.size()), c.takenAfterSecond);
        EXPECT_EQ(Coins().AnimationUnitsPool.GetCurPoolMaxSize(), c.takenAfterSecond);
        if (c.reuse) {
            // The first run's units fly again in the second run.
            EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
            EXPECT_EQ(Animation().heldVisualUnits.size(), 5u);
        }
        SecondsUntil([] { return !Animation().IsUnitAnimationPlaying(); });
        engine.RunSeconds(1);
        EXPECT_TRUE(AllReleased());
        EXPECT_EQ(BarText(), "180");
    }
}

TEST_F(ConsumableIncreaseAnimationTest, AnIncreaseDuringACountJumpsToTheNewBalance) {
    LoadUi();
    Manager().AddUnits("coins", 30);
    engine.RunSeconds(1.4f);
    ASSERT_TRUE(Animation().isBarCountAnimationPlaying);
    const double second = Time::GetTimeExact();
    Manager().AddUnits("coins", 20);

    // The first count still finishes; the second waits its delay (1.25 s for two units)
    // and then shows the new balance at once.
    std::vector<std::string> texts;
    while (Time::GetTimeExact() - second < kCountStart - 3 * kFrame) {
        engine.RunFrames(1);
        texts.push_back(BarText());
    }
    EXPECT_EQ(texts.back(), "130");
    const double jump = SecondsUntil([] { return BarText() != "130"; }, 1);
    EXPECT_LE(jump, 5 * kFrame);
    EXPECT_EQ(BarText(), "150");
}

TEST_F(ConsumableIncreaseAnimationTest, UnitsThatStayInPlaceNeverPulseTheIcon) {
    LoadUi(R"(, "DefaultIncreaseAnimationData": {"MoveToBar": false,
                                                 "HidingSignleUnitDuration": 0.2})");
    Manager().AddUnits("coins", 30);
    const std::vector<Ref<UIRect>> units = Taken();
    ASSERT_EQ(units.size(), 3u);
    const Vector3 burst = units[2]->GetTransform().GetPosition();
    float largestIcon = 1;
    bool shrinking = false;
    while (!AllReleased()) {
        engine.RunFrames(1);
        largestIcon = std::max(largestIcon, IconScale());
        const float s = units[2]->GetTransform().GetLocalScale().x;
        if (Animation().IsUnitAnimationPlaying() && s > 0 && s < 0.9f && Time::GetTime() > 1) {
            shrinking = true;  // vanishing while still held, not after release
        }
    }
    EXPECT_TRUE(shrinking);
    EXPECT_EQ(units[2]->GetTransform().GetPosition(), burst);
    EXPECT_EQ(largestIcon, 1);
    engine.RunSeconds(0.2f);  // the count ends 0.05 s after the units are back
    EXPECT_EQ(BarText(), "130");

    // The pulse is still waiting for a hit, so the next increase starts no pulse of its own.
    EXPECT_TRUE(Animation().isBarPulseAnimationPlaying);
    const std::size_t pulses = Animation().runningBarRoutines.size();
    Manager().AddUnits("coins", 10);
    EXPECT_EQ(Animation().runningBarRoutines.size(), pulses);
    engine.RunSeconds(3);
    EXPECT_EQ(BarText(), "140");
    EXPECT_EQ(IconScale(), 1);
}

TEST_F(ConsumableIncreaseAnimationTest, AnInterruptedHostLeavesNoUnitsBehind) {
    LoadUi();
    Manager().AddUnits("coins", 30);
    engine.RunSeconds(1.3f);
    Entity& managers = Manager().GetEntity();
    managers.SetActive(false);  // every routine of the animation stops here
    engine.RunSeconds(2);
    ASSERT_EQ(TakenUnits(), 3);

    // While the host is off, the bar simply shows the balance.
    Manager().AddUnits("coins", 10);
    EXPECT_EQ(BarText(), "140");

    managers.SetActive(true);
    Manager().AddUnits("coins", 10);
    float largestIcon = 1;
    while (Animation().IsUnitAnimationPlaying() || Animation().isBarPulseAnimationPlaying) {
        engine.RunFrames(1);
        largestIcon = std::max(largestIcon, IconScale());
    }
    EXPECT_GT(largestIcon, 1.1f);
    engine.RunSeconds(1);
    EXPECT_TRUE(AllReleased());
    EXPECT_EQ(Coins().AnimationUnitsPool.GetCurPoolMaxSize(), 3);
    EXPECT_EQ(BarText(), "150");
}

}  // namespace
}  // namespace nw::test
