/*
 * Plays the committed input scripts through the real executable and judges each run by its trace
 * file and stored preferences. The script files are found while the tests are being registered,
 * and each becomes a parameterized case whose level and expected outcome come from its file name.
 * Further tests look closer at level 1's winning script: what it pays and saves, and whether it
 * repeats exactly. Each run gets its own data folder, so no progress carries over between runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/prefs/PrefsStore.h"
#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The scripted runs committed under tests/scenarios: LevelN.win.txt wins level N from its
// start, LevelN.lose.txt loses it.
struct Scenario {
    // The full path, passed to the game as it is; level and win are taken from the file name.
    std::string file;
    int level;
    bool win;
};

// Test listings show the script's file name.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << fs::path(s.file).filename().string();
}

std::vector<Scenario> FindScenarios() {
    std::vector<Scenario> out;
    // The whole name must match, so other files in the folder are passed over.
    std::regex name(R"(Level(\d+)\.(win|lose)\.txt)");
    for (const auto& entry : fs::directory_iterator(SourceDir() + "/tests/scenarios")) {
        std::smatch m;
        // Must be a named string: the match results point into it.
        std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) {
            out.push_back({entry.path().string(), std::stoi(m[1]), m[2] == "win"});
        }
    }
    // Directory order is unspecified, so sorting keeps the case order stable. It compares text,
    // which puts Level10 before Level2.
    std::sort(out.begin(), out.end(),
              [](const Scenario& a, const Scenario& b) { return a.file < b.file; });
    return out;
}

// Game time of the script's last event, plus room for what follows it.
double RunLength(const std::string& file) {
    double last = 0;
    std::istringstream lines(Slurp(file));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        double t;
        // Lines that do not begin with a number are skipped. The largest time counts, wherever it
        // stands: a last event at 3.6 gives a run of 7.6 seconds.
        if (words >> t) last = std::max(last, t);
    }
    return last + 4.0;
}

// One case per committed script, so one failing script does not hide the others.
class ScenarioScript : public testing::TestWithParam<Scenario> {};

// The run has a fixed seed and an empty data folder, so the outcome depends on the script and not
// on earlier saves.
TEST_P(ScenarioScript, ReachesItsOutcome) {
    const Scenario& s = GetParam();
    TempDir dir;
    std::string trace = dir.GetPath() + "/t.jsonl";
    RunResult r = RunNightwire({"--headless", "--level", std::to_string(s.level), "--input", s.file,
                                "--seconds", std::to_string(RunLength(s.file)), "--seed", "1",
                                "--trace", trace, "--data-dir", dir.GetPath() + "/D"});
    ASSERT_EQ(r.exitCode, 0) << s.file << "\n" << r.output;
    std::vector<std::string> lines = ReadLines(trace);
    std::vector<std::string> started = TraceEvents(lines, "OnLevelStarted");
    ASSERT_FALSE(started.empty()) << s.file;
    // Only the first start is compared, since a script may go on to another level after its
    // outcome.
    EXPECT_NE(started[0].find("\"level\":" + std::to_string(s.level)), std::string::npos)
        << started[0];
    const char* outcome = s.win ? "OnLevelCompleted" : "OnLevelFailed";
    EXPECT_FALSE(TraceEvents(lines, outcome).empty()) << s.file << " never reached " << outcome;
    // The opposite outcome must be absent from the whole trace, so a script that loses, retries
    // and then wins does not pass as a win.
    EXPECT_TRUE(TraceEvents(lines, s.win ? "OnLevelFailed" : "OnLevelCompleted").empty()) << s.file;
}

// Named after the script: Level3_lose.
std::string ScenarioName(const testing::TestParamInfo<Scenario>& info) {
    // GoogleTest allows only letters, digits and underscores in these names, so the file name with
    // its dots cannot be used directly.
    std::string name = "Level";
    name += std::to_string(info.param.level);
    name += info.param.win ? "_win" : "_lose";
    return name;
}

INSTANTIATE_TEST_SUITE_P(Committed, ScenarioScript, testing::ValuesIn(FindScenarios()),
                         ScenarioName);

// With no scripts found the suite above would have no cases to fail, so the empty list is caught
// here.
TEST(ScenarioRun, ScriptsAreCommitted) {
    EXPECT_FALSE(FindScenarios().empty());
}

TEST(ScenarioRun, AWinPaysCoinsAndStoresTheLevelCounters) {
    std::string script = SourceDir() + "/tests/scenarios/Level1.win.txt";
    TempDir dir;
    std::string data = dir.GetPath() + "/D";
    std::string trace = dir.GetPath() + "/t.jsonl";
    RunResult r =
        RunNightwire({"--headless", "--level", "1", "--input", script, "--seconds",
                      std::to_string(RunLength(script)), "--data-dir", data, "--trace", trace});
    // The trace and the preferences are read only after the process has ended with success.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = ReadLines(trace);
    // The pay-out shows as coins added, the coins' flight plays sounds, and Next was clicked.
    ASSERT_EQ(TraceEvents(lines, "coins_added").size(), 1u);
    EXPECT_NE(TraceEvents(lines, "coins_added")[0].find("\"consumable\":\"coins\""),
              std::string::npos);
    EXPECT_FALSE(TraceEvents(lines, "sound").empty());
    // Asserting the exact count first makes the [0] below valid, and shows that nothing else was
    // clicked.
    ASSERT_EQ(TraceEvents(lines, "click").size(), 1u);
    EXPECT_NE(TraceEvents(lines, "click")[0].find("\"entity\":\"NextButton\""), std::string::npos);
    auto prefs = PrefsStore::Open(data + "/prefs.db");
    // The default of -1 lies outside the range checked next, so a missing entry fails; the 0
    // defaults below do the same for the counters.
    float coins = prefs->GetFloat("CONSUMABLE_coins_UNITS", -1);
    EXPECT_GE(coins, 100);
    EXPECT_LE(coins, 150);
    EXPECT_EQ(prefs->GetInt("CURRENT_LEVEL", 0), 2);
    EXPECT_EQ(prefs->GetInt("LEVEL_INDEX", 0), 2);
    // The script pressed Next: level 2 is now the stored level.
    EXPECT_EQ(prefs->GetInt("VELNOKIT_PROGRESSION_CUR_LEVEL_NUMBER", 0), 2);
}

// Seed, script and length are the same for both runs; only the output paths differ.
TEST(ScenarioRun, AScriptedRunReplaysExactly) {
    std::string script = SourceDir() + "/tests/scenarios/Level1.win.txt";
    TempDir dir;
    std::string a = dir.GetPath() + "/a.jsonl", b = dir.GetPath() + "/b.jsonl";
    std::string seconds = std::to_string(RunLength(script));
    for (const std::string& t : {a, b}) {
        // Each run has its own data folder beside its trace. With a shared one the second run
        // would start from the first one's saved coins and level.
        RunResult r =
            RunNightwire({"--headless", "--level", "1", "--input", script, "--seconds", seconds,
                          "--seed", "3", "--trace", t, "--data-dir", t + ".data"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    // Compares the traces byte for byte, so the order, timing and formatting of the logged events
    // count, not just which ones occurred.
    EXPECT_EQ(Slurp(a), Slurp(b));
}

}  // namespace
}  // namespace nw::test
