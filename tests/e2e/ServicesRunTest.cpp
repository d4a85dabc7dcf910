/*
 * Runs the game headless through RunNightwire with a fresh data folder per case and judges it from
 * outside: by exit code, printed output, trace file and saved preferences. Files put in the data
 * folder beforehand steer a run, and reusing the folder carries state into the next one. Trace
 * checks go through Find, whose line positions stand in for time, so order is tested by comparing
 * two positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"
#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

// Position of the first trace line holding text, or -1.
long Find(const std::vector<std::string>& lines, const std::string& text) {
    auto it = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    // The index counts from 0, so -1 sorts before any real hit.
    return it == lines.end() ? -1 : it - lines.begin();
}

TEST(ServicesRun, TheStrategyDimensionComesFromTheRemoteValueOrTheDeclaredDefault) {
    struct Case {
        const char* remote;  // remote_variables.json, or null for none
        const char* dimension;
    };
    const Case cases[] = {
        {nullptr, "monetizationStrategy04"},
        {R"({"monetization_strategy": "9"})", "monetizationStrategy10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimension);
        TempDir dir;
        const std::string data = dir.GetPath() + "/D";
        fs::create_directories(data);
        // With null no file is written, and the run has to fall back to the default name.
        if (c.remote) dir.Write("D/remote_variables.json", c.remote);
        const std::string trace = dir.GetPath() + "/t.jsonl";
        RunResult r =
            RunNightwire({"--headless", "--frames", "60", "--trace", trace, "--data-dir", data});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::vector<std::string> lines = ReadLines(trace);
        // The closing quote pins the whole name, so a longer name that merely starts the same does
        // not match.
        const long dimension =
            Find(lines, std::string(R"("event":"analytics","name":")") + c.dimension + "\"");
        const long logged = Find(lines, std::string("Dimension: ") + c.dimension);
        EXPECT_GE(dimension, 0);
        EXPECT_GE(logged, 0);
        // The level is loaded only once every SDK has initialised.
        EXPECT_LT(Find(lines, "\"text\":\"All initialized\""),
                  Find(lines, R"("event":"scene_loaded","index":1)"));
    }
}

TEST(ServicesRun, TheReviewIsRequestedAtTheTargetLevelLaunchedOnItsWinAndNeverAgain) {
    TempDir dir;
    const std::string data = dir.GetPath() + "/D";
    const std::string script = SourceDir() + "/tests/scenarios/Level5.win.txt";
    const std::string first = dir.GetPath() + "/first.jsonl";
    RunResult r = RunNightwire({"--headless", "--level", "5", "--input", script, "--seconds", "30",
                                "--trace", first, "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = ReadLines(first);
    const long started = Find(lines, R"("event":"OnLevelStarted")");
    const long request = Find(lines, R"("name":"RequestReviewFlow")");
    const long completed = Find(lines, R"("event":"OnLevelCompleted")");
    const long launch = Find(lines, R"("name":"LaunchReviewFlow")");
    // Checked before the comparisons below: a missing line gives -1, and any hit at all would
    // count as later than that.
    ASSERT_GE(started, 0);
    ASSERT_GE(completed, 0);
    EXPECT_GT(request, started);
    EXPECT_GT(launch, completed);
    EXPECT_GE(Find(lines, "End Launching Review Flow."), 0);
    {
        // The inner block releases the store before the second run opens the same folder.
        auto prefs = PrefsStore::Open(data + "/prefs.db");
        EXPECT_EQ(prefs->GetInt("REVIEW_PROMPT_SHOWN", 0), 1);
    }
    // The next run, at a later level: nothing is asked any more.
    const std::string second = dir.GetPath() + "/second.jsonl";
    // Passing the same data folder is what carries the shown flag from the first run into this
    // one.
    r = RunNightwire(
        {"--headless", "--level", "6", "--frames", "120", "--trace", second, "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    lines = ReadLines(second);
    // Proves the level was reached, so the absence checked next is not just a run that ended
    // early.
    EXPECT_GE(Find(lines, R"("event":"OnLevelStarted")"), 0);
    // This text is part of both RequestReviewFlow and LaunchReviewFlow, so one search rules out
    // both.
    EXPECT_EQ(Find(lines, "ReviewFlow"), -1);
}

TEST(ServicesRun, ABadStandInSettingsFileStopsTheRunNamingTheKey) {
    TempDir dir;
    const std::string data = dir.GetPath() + "/D";
    fs::create_directories(data);
    dir.Write("D/sdk_stand_ins.json", R"({"reviewDelay": "slow"})");
    RunResult r = RunNightwire({"--headless", "--frames", "10", "--data-dir", data});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("sdk_stand_ins.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("reviewDelay"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace nw::test
