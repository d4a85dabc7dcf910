#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

// The value of a string key of one trace or analytics line ("" when absent).
std::string StringField(const std::string& line, const std::string& key) {
    std::smatch m;
    std::regex pattern("\"" + key + "\":\"([^\"]*)\"");
    return std::regex_search(line, m, pattern) ? m[1].str() : std::string();
}

double TimeOf(const std::string& traceLine) {
    std::smatch m;
    std::regex pattern("\"time\":([0-9.]+)");
    return std::regex_search(traceLine, m, pattern) ? std::stod(m[1].str()) : -1;
}

struct HackRun {
    RunResult result;
    std::vector<std::string> trace;
    std::vector<std::string> analytics;
};

HackRun PlayLevel(int level, const std::string& script, double seconds) {
    TempDir dir;
    std::string trace = dir.GetPath() + "/t.jsonl";
    std::string data = dir.GetPath() + "/D";
    HackRun run;
    run.result = RunNightwire({"--headless", "--level", std::to_string(level), "--input", script,
                               "--seconds", std::to_string(seconds), "--seed", "1", "--trace",
                               trace, "--data-dir", data});
    run.trace = ReadLines(trace);
    run.analytics = ReadLines(data + "/analytics.jsonl");
    return run;
}

// Every level from 6 on is won through its hacks: each device on the route is offered,
// started and hacked, and each hack is reported under its level and item name, in the trace
// and in the analytics file alike.
TEST(HackingRun, TheHackLevelsAreWonThroughTheirHacksAndEveryHackIsReported) {
    struct Case {
        int level;
        std::vector<std::string> items;     // entities hacked on the winning route
        std::vector<std::string> reported;  // their analytics item names
    };
    const std::vector<Case> cases = {
        {6, {"Vault Door"}, {"VaultDoor"}},
        {7, {"Hall Lamp"}, {"HallLamp"}},
        {8, {"Laser Console", "Car"}, {"LaserFence", "Car"}},
        {9, {"Remote Car"}, {"RemoteCar"}},
        {10, {"Camera Console"}, {"VaultCamera"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.level));
        std::string script =
            SourceDir() + "/tests/scenarios/Level" + std::to_string(c.level) + ".win.txt";
        HackRun run = PlayLevel(c.level, script, 16);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
        EXPECT_FALSE(TraceEvents(run.trace, "OnLevelCompleted").empty());
        for (const char* kind : {"hack_offered", "hack_started", "hacked"}) {
            std::set<std::string> items;
            for (const std::string& line : TraceEvents(run.trace, kind))
                items.insert(StringField(line, "item"));
            for (const std::string& item : c.items)
                EXPECT_TRUE(items.count(item)) << kind << " of " << item;
        }
        std::set<std::string> traced, stored;
        for (const std::string& line : TraceEvents(run.trace, "analytics"))
            traced.insert(StringField(line, "name"));
        for (const std::string& line : run.analytics) stored.insert(StringField(line, "name"));
        for (const std::string& item : c.reported) {
            std::string name = "gameplay:hacked:level" + std::to_string(c.level) + ":" + item;
            EXPECT_TRUE(traced.count(name)) << name;
            EXPECT_TRUE(stored.count(name)) << name;
        }
    }
}

// The remote-controlled car driven into the guard blows him up with the car as the killer;
// once the joystick is his again the player walks on to win.
TEST(HackingRun, TheRemoteCarKillsTheGuardAndThePlayerWalksOnAfterTheBlast) {
    std::string script = SourceDir() + "/tests/scenarios/Level9.win.txt";
    HackRun run = PlayLevel(9, script, 14);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    std::vector<std::string> died = TraceEvents(run.trace, "character_died");
    ASSERT_EQ(died.size(), 1u);
    EXPECT_EQ(StringField(died[0], "name"), "Corridor Guard");
    EXPECT_EQ(StringField(died[0], "killer"), "Remote Car");
    bool exploded = false;
    for (const std::string& line : TraceEvents(run.trace, "sound"))
        exploded = exploded || StringField(line, "clip") == "explosion";
    EXPECT_TRUE(exploded);
    EXPECT_FALSE(TraceEvents(run.trace, "OnLevelCompleted").empty());
}

// Moving while the bar fills cancels the hack; standing in range, the player is offered it
// again a second later, and a second try succeeds.
TEST(HackingRun, MovingDuringAHackCancelsItAndItIsOfferedAgainASecondLater) {
    TempDir dir;
    std::string script = dir.GetPath() + "/cancel.txt";
    std::ofstream(script) << "0.5 down 540 600\n"
                             "0.6 move 540 800\n"
                             "2.6 up\n"
                             "3.0 tap @HackButton\n"
                             "3.4 drag 540 600 560 600 0.1\n"  // a nudge sideways, in range
                             "3.6 up\n"
                             "5.0 tap @HackButton\n";
    HackRun run = PlayLevel(6, script, 7);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    std::vector<std::string> cancelled = TraceEvents(run.trace, "hack_cancelled");
    ASSERT_EQ(cancelled.size(), 1u);
    double cancelTime = TimeOf(cancelled[0]);
    EXPECT_NEAR(cancelTime, 3.4, 0.05);

    std::vector<std::string> offered = TraceEvents(run.trace, "hack_offered");
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_NEAR(TimeOf(offered[1]) - cancelTime, 1.0, 0.05);
    EXPECT_EQ(TraceEvents(run.trace, "hack_started").size(), 2u);
    ASSERT_EQ(TraceEvents(run.trace, "hacked").size(), 1u);
    EXPECT_GT(TimeOf(TraceEvents(run.trace, "hacked")[0]), 5.9);
}

}  // namespace
}  // namespace nw::test
