#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/audio/SFXPlayer.h"
#include "kit/casual/ConsumableIncreaseAnimation.h"
#include "kit/core/VelnoSettings.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/WavFileWriter.h"
#include "platform/core/Trace.h"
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

    // Afterwards: units parked, icon and text colour within a frame's step of rest, nothing
    // playing.
    EXPECT_TRUE(AllReleased());
    for (const Ref<UIRect>& u : units) EXPECT_FALSE(u->GetEntity().IsActiveSelf());
    EXPECT_NEAR(IconScale(), 1, 0.2f * 4 * kFrame);
    EXPECT_GT(Bar().AmountTXT()->GetColor().b, 0.9f);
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

// What one run showed: the sounds played (clip and seconds after the increase), the burst
// position of each unit, and the seconds at which the icon started (or restarted) a pulse.
struct RunRecord {
    struct Sound {
        std::string clip;
        double time;
    };
    std::vector<Sound> sounds;
    std::vector<Vector3> burst;
    std::vector<double> pulseStarts;

    // Seconds of the plays of one clip.
    std::vector<double> TimesOf(const std::string& clip) const {
        std::vector<double> out;
        for (const Sound& s : sounds) {
            if (s.clip == clip) out.push_back(s.time);
        }
        return out;
    }
};

// The animation with sound: headless audio, an enabled sound-effects player and two short
// clips, "tick" for single units and "group" for the whole group.
class ConsumableIncreaseAnimationPlayTest : public CasualFixture {
protected:
    ConsumableIncreaseAnimationPlayTest() {
        VelnoSettings::ResetForTesting();
        SFXPlayer::ResetForTesting();
        InstallAudio(engine.Get(), std::make_unique<HeadlessAudioDevice>());
        for (const char* name : {"tick", "group"}) WriteClip(name);
        engine.GetAssets().Write("resources/Velno Settings/SFX.json",
                                 R"({"type": "SFXPlayerSettings"})");
        VelnoSettings::Initialize();
        SFXPlayer::Initialize();
    }
    ~ConsumableIncreaseAnimationPlayTest() override {
        Trace::Close();
        SFXPlayer::ResetForTesting();
        VelnoSettings::ResetForTesting();
    }

    void WriteClip(const std::string& name) {
        const std::filesystem::path file = std::filesystem::path(engine.GetAssets().GetPath()) /
                                           "resources/audio" / (name + ".wav");
        std::filesystem::create_directories(file.parent_path());
        std::vector<std::int16_t> samples(800);
        WavFileWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(file.string(), 1, 8000, &error)) << error;
        writer.Write(samples.data(), samples.size());
        ASSERT_TRUE(writer.Close());
    }

    // Adds units coins with the animation data fields given and records the run until
    // everything has stopped.
    RunRecord Record(const std::string& dataFields, float units) {
        LoadUi(R"(, "DefaultIncreaseAnimationData": {)" + dataFields + "}");
        engine.RunFrames(1);
        const std::string tracePath = traceDir.GetPath() + "/trace.jsonl";
        EXPECT_TRUE(Trace::Open(tracePath));
        RunRecord record;
        const double start = Time::GetTimeExact();
        Manager().AddUnits("coins", units);
        for (const Ref<UIRect>& u : Coins().AnimationUnitsPool.GetTakenUnits()) {
            record.burst.push_back(u->GetTransform().GetPosition());
        }
        // A pulse starts where the icon grows after a frame in which it did not grow.
        float before = IconScale(), last = IconScale();
        while (Time::GetTimeExact() - start < 4) {
            engine.RunFrames(1);
            const float now = IconScale();
            if (now > last && last <= before)
                record.pulseStarts.push_back(Time::GetTimeExact() - start);
            before = last;
            last = now;
        }
        Trace::Close();
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            if (line.find(R"("event":"sound")") == std::string::npos) continue;
            const std::size_t clip = line.find(R"("clip":")") + 8;
            const double time = std::stod(line.substr(line.find(R"("time":)") + 7));
            record.sounds.push_back({line.substr(clip, line.find('"', clip) - clip), time - start});
        }
        return record;
    }

    TempDir traceDir;
};

// Each expectation is checked against frame times, a few frames' slack.
void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 3 * kFrame) << "#" << i;
    }
}

TEST_F(ConsumableIncreaseAnimationPlayTest, SoundsHidesBurstAndPulsesFollowTheData) {
    // Single sounds on every unit, the group sound with the first one only.
    const std::string everySound = R"("SingleUnitShowAC": {"Clip": {"asset": "audio/tick"}},
        "GroupShowAC": {"Clip": {"asset": "audio/group"}}, "ShowingUnitsInterval": 0.1)";
    struct Case {
        const char* name;
        std::string fields;
        float units;
        // Seconds of the "tick" and "group" sounds.
        // Left out of a case: not checked.
        std::optional<std::vector<double>> ticks = {};
        std::optional<std::vector<double>> groups = {};
        // Burst position of every unit.
        std::optional<Vector2> burst = {};
        std::optional<std::vector<double>> pulseStarts = {};
    };
    const Case cases[] = {
        // Six units 0.1 s apart: a unit plays when more than the skips have passed silently.
        {"one skip", everySound + R"(, "SingleUnitSoundSkips": 1)", 60, {{0, 0.2, 0.4}}, {{0}}},
        {"no skip",
         everySound + R"(, "SingleUnitSoundSkips": 0)",
         60,
         {{0, 0.1, 0.2, 0.3, 0.4, 0.5}},
         {{0}}},
        {"two skips", everySound + R"(, "SingleUnitSoundSkips": 2)", 60, {{0, 0.3}}, {{0}}},
        // Move sounds mark each unit leaving. After its own show a unit leaves after the
        // delay; after all shows the units leave one by one, HidingUnitsInterval apart,
        // once the last one has shown.
        {"hide after self show",
         R"("SingleUnitMoveAC": {"Clip": {"asset": "audio/tick"}}, "SingleUnitSoundSkips": 0,
            "HidingUnitsDelay": 0.1, "HidingUnitsInterval": 0.2)",
         30,
         {{0.85, 0.92, 0.99}}},
        {"hide after all show",
         R"("SingleUnitMoveAC": {"Clip": {"asset": "audio/tick"}}, "SingleUnitSoundSkips": 0,
            "HidingUnitsDelay": 0.1, "HidingUnitsInterval": 0.2,
            "UnitsHideStartBehaviour": "AfterAllShow")",
         30,
         {{0.99, 1.19, 1.39}}},
        {"custom burst position",
         R"("ShowingUnitsCustomPosition": [100, 200], "ShowingUnitsRadiusPercentage": 0)",
         30,
         {},
         {},
         Vector2(100, 200)},
        {"canvas burst position",
         R"("ShowingUnitsRadiusPercentage": 0)",
         30,
         {},
         {},
         Vector2(540, 960)},
        // Hits 0.3 s apart restart the pulse each time; hits 0.05 s apart (together within
        // half a pulse) make one pulse.
        {"pulse restarts", R"("ShowingUnitsInterval": 0.3)", 30, {}, {}, {}, {{1.25, 1.55, 1.85}}},
        {"pulse goes on", R"("ShowingUnitsInterval": 0.05)", 30, {}, {}, {}, {{1.25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        const RunRecord run = Record(c.fields, c.units);
        if (c.ticks) ExpectTimes(run.TimesOf("tick"), *c.ticks);
        if (c.groups) ExpectTimes(run.TimesOf("group"), *c.groups);
        if (c.burst) {
            ASSERT_EQ(run.burst.size(), 3u);
            for (const Vector3& p : run.burst) {
                EXPECT_EQ(Vector2(p.x, p.y), *c.burst);
            }
        }
        if (c.pulseStarts) ExpectTimes(run.pulseStarts, *c.pulseStarts);
    }
}

}  // namespace
}  // namespace nw::test
