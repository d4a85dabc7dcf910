/*
 * Runs the game binary as a child process and judges it from outside, by its exit code, captured
 * output, JSON-lines trace and the files it leaves. Tests that play a level keep their data in a
 * TempDir of their own, so no stored progress passes between tests. The trace tests pick events by
 * name and match fragments of their JSON text, so they depend on its field order and spacing. The
 * library tests read what the dynamic loader prints during a run instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/DataNode.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, not as an error, so a caller that
// compares two files must also check that they hold something.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StartupRun, SplashLoadsLevelOneAndProgressionStartsIt) {
    TempDir dir;
    std::string trace = dir.GetPath() + "/t.jsonl";
    RunResult r = RunNightwire(
        {"--headless", "--frames", "120", "--trace", trace, "--data-dir", dir.GetPath() + "/D"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = ReadLines(trace);
    std::vector<std::string> loaded = TraceEvents(lines, "scene_loaded");
    // Stops the test before loaded[0] and loaded[1] are indexed, and prints the whole trace to
    // show what happened instead.
    ASSERT_GE(loaded.size(), 2u) << Slurp(trace);
    EXPECT_NE(loaded[0].find("\"index\":0,\"name\":\"Splash\""), std::string::npos) << loaded[0];
    EXPECT_NE(loaded[1].find("\"index\":1,\"name\":\"Level1\""), std::string::npos) << loaded[1];
    std::vector<std::string> started = TraceEvents(lines, "OnLevelStarted");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].find("\"level\":1"), std::string::npos);
    // The level starts after its scene has loaded.
    auto pos = [&](const std::string& l) {
        // The index of the first line equal to l, or lines.size() when there is none; a lower
        // index means an earlier event.
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    };
    EXPECT_LT(pos(loaded[1]), pos(started[0]));
    EXPECT_TRUE(fs::exists(dir.GetPath() + "/D/log.txt"));
}

TEST(StartupRun, AStoredLevelNumberPicksItsSceneByTheLoopRules) {
    TempDir dir;
    std::string data = dir.GetPath() + "/D";
    {
        // The block ends prefs before the game starts on the same data folder, so the run begins
        // with 3 already stored.
        auto prefs = PrefsStore::Open(data + "/prefs.db");
        prefs->SetInt("VELNOKIT_PROGRESSION_CUR_LEVEL_NUMBER", 3);
    }
    std::string trace = dir.GetPath() + "/t.jsonl";
    RunResult r =
        RunNightwire({"--headless", "--frames", "60", "--trace", trace, "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = ReadLines(trace);
    std::vector<std::string> loaded = TraceEvents(lines, "scene_loaded");
    ASSERT_GE(loaded.size(), 2u);
    // With n level scenes from index 1, level 3 maps to index 3 when n >= 3, else to
    // 1 + (3 - n - 1) mod n.
    DataNode build;
    std::string error;
    ASSERT_TRUE(LoadDataNodeFile(SourceDir() + "/assets/build.json", build, error)) << error;
    // The splash scene holds index 0 and is not a level, so it is left out of the count.
    int n = static_cast<int>(build.Find("scenes")->GetSize()) - 1;
    // With two level scenes this gives 1 + (3 - 2 - 1) % 2 = 1, the first level scene again; with
    // ten it gives 3.
    int expected = n >= 3 ? 3 : 1 + (3 - n - 1) % n;
    // The comma ends the number, so an expected 1 does not match an index of 10.
    EXPECT_NE(loaded[1].find("\"index\":" + std::to_string(expected) + ","), std::string::npos)
        << loaded[1];
    std::vector<std::string> started = TraceEvents(lines, "OnLevelStarted");
    ASSERT_EQ(started.size(), 1u);
    // The event carries the stored number, 3, even when the scene index has looped back to a lower
    // one.
    EXPECT_NE(started[0].find("\"level\":3"), std::string::npos);
}

TEST(StartupRun, TwoRunsWithOneSeedWriteTheSameTrace) {
    TempDir dir;
    std::string a = dir.GetPath() + "/a.jsonl", b = dir.GetPath() + "/b.jsonl";
    // Each run gets its own data folder, so the second does not start from progress the first one
    // saved.
    ASSERT_EQ(RunNightwire({"--headless", "--seconds", "3", "--seed", "7", "--trace", a,
                            "--data-dir", dir.GetPath() + "/A"})
                  .exitCode,
              0);
    ASSERT_EQ(RunNightwire({"--headless", "--seconds", "3", "--seed", "7", "--trace", b,
                            "--data-dir", dir.GetPath() + "/B"})
                  .exitCode,
              0);
    EXPECT_EQ(Slurp(a), Slurp(b));
    // Two missing traces would also compare equal; this rules that out.
    EXPECT_FALSE(Slurp(a).empty());
}

// The "calling init" lines of the dynamic loader (glibc's, told by LD_DEBUG), one for each
// library it starts, of a run with args.
std::vector<std::string> StartedLibraries(const std::vector<std::string>& args) {
    // env takes leading NAME=value words as variables and runs the rest, so LD_DEBUG is set for
    // the game and not for the test process.
    std::vector<std::string> command = {"LD_DEBUG=libs"};
    command.push_back(NW_BINARY);
    command.insert(command.end(), args.begin(), args.end());
    RunResult r = RunProgram("env", command, 120);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> started;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        // Libraries opened during the run with dlopen print this line too, not just those linked
        // at startup.
        if (line.find("calling init: ") != std::string::npos) started.push_back(line);
    }
    // With an empty list, the checks that a library is absent would pass without proving anything.
    EXPECT_FALSE(started.empty()) << "the loader named no libraries:\n" << r.output;
    return started;
}

// The slash ties name to the start of a path component and its end is left open: "libGL" matches
// "/usr/lib/libGL.so.1" and "/usr/lib/libGLX.so.0" alike.
bool Started(const std::vector<std::string>& started, const std::string& name) {
    return std::any_of(started.begin(), started.end(), [&](const std::string& l) {
        return l.find("/" + name) != std::string::npos;
    });
}

// A headless run must start none of the window, drawing or sound stacks, and a level
// without a navigation mesh (Level 2 has no guards) not Recast and Detour either.
TEST(StartupRun, AHeadlessRunLoadsNoWindowDrawingOrSoundLibrary) {
    TempDir dir;
    const std::vector<std::string> started = StartedLibraries(
        {"--headless", "--level", "2", "--frames", "1", "--data-dir", dir.GetPath() + "/D"});
    // A control: the C library has to be found before the absence of the others means anything.
    ASSERT_TRUE(Started(started, "libc.so"));
    for (const char* name :
         {"libepoxy", "libGL", "libEGL", "libGLX", "libSDL2", "libopenal", "libX11", "libwayland",
          "libasound", "libpulse", "libRecast", "libDetour", "libnw_platform_navmesh"}) {
        EXPECT_FALSE(Started(started, name)) << name;
    }
}

// Level 3's guards walk a navigation mesh: the run opens the navigation mesh library, and
// Recast and Detour with it, when the level loads its mesh; without the library the level
// says which file it could not open.
TEST(StartupRun, ALevelWithANavigationMeshOpensTheNavigationMeshLibrary) {
    TempDir dir;
    const std::vector<std::string> args = {"--headless", "--level",           "3", "--frames", "60",
                                           "--data-dir", dir.GetPath() + "/D"};
    const std::vector<std::string> started = StartedLibraries(args);
    for (const char* name : {"libRecast", "libDetour", "libnw_platform_navmesh"}) {
        EXPECT_TRUE(Started(started, name)) << name;
    }

    // Nothing creates the "no" folder, so opening this path has to fail.
    const std::string missing = dir.GetPath() + "/no/libnw_platform_navmesh.so";
    RunResult r = RunProgram("env",
                             {"NW_NAVMESH_LIBRARY=" + missing, NW_BINARY, "--headless", "--level",
                              "3", "--frames", "60", "--data-dir", dir.GetPath() + "/E"},
                             120);
    // The failed load is reported in the output but does not end the run, so the exit code is
    // still 0.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Level3: navigation mesh: the navigation mesh library " + missing +
                            " could not be loaded"),
              std::string::npos)
        << r.output;
}

TEST(StartupRun, BadCommandLinesAreRefusedWithAMessage) {
    // Values out of range or not numeric, an unknown option, lists with too few parts, a missing
    // folder, and options that are refused only in combination.
    const std::vector<std::vector<std::string>> cases = {{"--frames", "-3"},
                                                         {"--frames", "ten"},
                                                         {"--seconds", "nan"},
                                                         {"--bogus"},
                                                         {"--screen", "100"},
                                                         {"--safe-area", "0,100,1080"},
                                                         {"--safe-area", "0,-5,1080,1800"},
                                                         {"--assets", "/no/such/folder"},
                                                         {"--frames", "3", "--seconds", "2"},
                                                         {"--headless", "--debug-overlay"},
                                                         {"--headless", "--inspect", "Player"}};
    for (const auto& args : cases) {
        RunResult r = RunNightwire(args);
        EXPECT_EQ(r.exitCode, 2) << args[0] << ": " << r.output;
        // Keeps a crash from counting as a refusal.
        EXPECT_FALSE(r.signalled);
        EXPECT_NE(r.output.find("nightwire:"), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace nw::test
