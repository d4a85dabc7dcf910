/*
 * Runs the game headless on a damaged copy of its assets and checks how it exits and what it
 * prints. Each test copies the assets into its own temporary folder, rewrites or removes files
 * there, and gives the run a data folder beside them. A broken level or physics file must end the
 * run with a failing exit code, while a missing kit settings file is only reported and the run
 * still succeeds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& text) {
    // Truncation replaces a shipped file whole, with no old text left behind a shorter new one;
    // binary mode writes the text unchanged.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Every way of breaking a level is refused with one message naming the file and the place.
TEST(BadAssetsRun, BrokenLevelDataStopsTheRunWithAClearMessage) {
    struct Case {
        const char* name;
        const char* level;
        const char* expected;
    };
    // The cases go from the outside in: JSON syntax, component type, field type, then a reference
    // that is well formed but leads nowhere. Each expected text is a fragment of the output, so
    // the syntax case stops at the line number and leaves the rest of the parser's wording open.
    // In the last case [0] is the position of the listener in the OnEvent1 list.
    const Case cases[] = {
        {"syntax", R"({"entities": [ {"name": "Level",, } ]})",
         "Level1.json: parse error at line 1"},
        {"unknown type",
         R"({"entities": [{"name": "Level", "components": [{"type": "NoSuchThing"}]}]})",
         "Level1.json: entity \"Level\", component \"NoSuchThing\": unknown component type "
         "\"NoSuchThing\""},
        {"wrong field type",
         R"({"entities": [{"name": "Level", "components": [{"type": "AnimationClipEventRedirector", "OnEvent1": 5}]}]})",
         "Level1.json: entity \"Level\", component \"AnimationClipEventRedirector\", field "
         "\"OnEvent1\": expected a list of listeners, got an integer"},
        {"missing reference",
         R"({"entities": [{"name": "Level", "components": [{"type": "AnimationClipEventRedirector", "OnEvent1": [{"target": "Nowhere", "call": "SetActive", "arg": true}]}]}]})",
         "Level1.json: entity \"Level\", component \"AnimationClipEventRedirector\", field "
         "\"OnEvent1\"[0]: reference \"Nowhere\" names no entity"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps one case's assets and saved data from reaching the
        // next.
        TempDir dir;
        std::string assets = dir.GetPath() + "/assets";
        CopyAssets(assets);
        WriteFile(assets + "/scenes/Level1.json", c.level);
        // The frame limit ends the run even if the broken level is wrongly accepted, so the test
        // fails on the exit code instead of hanging.
        RunResult r = RunNightwire({"--headless", "--frames", "60", "--assets", assets,
                                    "--data-dir", dir.GetPath() + "/D"});
        EXPECT_NE(r.exitCode, 0) << c.name;
        // Tells an orderly refusal from a crash, which would not exit with zero either.
        EXPECT_FALSE(r.signalled) << c.name;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.name << ":\n" << r.output;
    }
}

TEST(BadAssetsRun, AnUnreadablePhysicsSettingsFileStopsTheRunNamingIt) {
    TempDir dir;
    std::string assets = dir.GetPath() + "/assets";
    CopyAssets(assets);
    WriteFile(assets + "/resources/ProjectSettings/PhysicsSettings.json",
              R"({"type": "PhysicsSettings", "gravity": "down"})");
    RunResult r = RunNightwire(
        {"--headless", "--frames", "30", "--assets", assets, "--data-dir", dir.GetPath() + "/D"});
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_FALSE(r.signalled);
    // The fixed start of the message and the name of the bad field are looked for separately,
    // which leaves the wording between them free.
    EXPECT_NE(r.output.find("ProjectSettings/PhysicsSettings: could not be read: "),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("gravity"), std::string::npos) << r.output;
}

TEST(BadAssetsRun, AMissingDebuggerModuleIsReportedAndNothingIsFiltered) {
    TempDir dir;
    std::string assets = dir.GetPath() + "/assets";
    CopyAssets(assets);
    fs::remove(assets + "/resources/Velno Settings/VelnoDebuggerSettings.json");
    RunResult r = RunNightwire(
        {"--headless", "--frames", "30", "--assets", assets, "--data-dir", dir.GetPath() + "/D"});
    // Unlike a broken level, the missing settings file must not stop the run.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The colour markup is part of the printed line, so it has to match as well.
    EXPECT_NE(
        r.output.find(
            "<color=#ff313f><b>Velno Kit</b></color> - <color=white><b>Settings</b></color> - "
            "<color=red>Couldn't find the settings object you're looking for "
            "(VelnoDebuggerSettings)</color>"),
        std::string::npos)
        << r.output;
}

TEST(BadAssetsRun, LogLevelWarningDropsVerboseAndInfoKitLines) {
    TempDir dir;
    std::string assets = dir.GetPath() + "/assets";
    CopyAssets(assets);
    std::string file = assets + "/resources/Velno Settings/VelnoDebuggerSettings.json";
    std::string text = ReadText(file);
    // Replaces each quoted "Verbose" in the file and leaves the other settings as they were.
    text = std::regex_replace(text, std::regex("\"Verbose\""), "\"Warning\"");
    WriteFile(file, text);
    // Make the kit log an Info line (a second initialisation of a pool would) by removing the
    // progress module: its lookup logs an Error, which must still show.
    fs::remove(assets + "/resources/Velno Settings/ProgressManagerSettings.json");
    RunResult r = RunNightwire(
        {"--headless", "--frames", "30", "--assets", assets, "--data-dir", dir.GetPath() + "/D"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Without this check the loop below would also pass on a run that printed no kit lines at all.
    EXPECT_NE(r.output.find("(ProgressManagerSettings)</color>"), std::string::npos) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        // The level applies to the kit's own lines, so output from the rest of the game is
        // skipped. Of the kit's lines, red ones, like the missing-settings error, and yellow ones
        // may remain; any other fails with its text shown.
        if (line.find("Velno Kit") == std::string::npos) continue;
        EXPECT_TRUE(line.find("<color=red>") != std::string::npos ||
                    line.find("<color=yellow>") != std::string::npos)
            << "unfiltered kit line: " << line;
    }
}

}  // namespace
}  // namespace nw::test
