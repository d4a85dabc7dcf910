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
    ASSERT_GE(loaded.size(), 2u) << Slurp(trace);
    EXPECT_NE(loaded[0].find("\"index\":0,\"name\":\"Splash\""), std::string::npos) << loaded[0];
    EXPECT_NE(loaded[1].find("\"index\":1,\"name\":\"Level1\""), std::string::npos) << loaded[1];
    std::vector<std::string> started = TraceEvents(lines, "OnLevelStarted");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].find("\"level\":1"), std::string::npos);
    // The level starts after its scene has loaded.
    auto pos = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    };
    EXPECT_LT(pos(loaded[1]), pos(started[0]));
    EXPECT_TRUE(fs::exists(dir.GetPath() + "/D/log.txt"));
}

TEST(StartupRun, AStoredLevelNumberPicksItsSceneByTheLoopRules) {
    TempDir dir;
    std::string data = dir.GetPath() + "/D";
    {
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
    int n = static_cast<int>(build.Find("scenes")->GetSize()) - 1;
    int expected = n >= 3 ? 3 : 1 + (3 - n - 1) % n;
    EXPECT_NE(loaded[1].find("\"index\":" + std::to_string(expected) + ","), std::string::npos)
        << loaded[1];
    std::vector<std::string> started = TraceEvents(lines, "OnLevelStarted");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].find("\"level\":3"), std::string::npos);
}

TEST(StartupRun, TwoRunsWithOneSeedWriteTheSameTrace) {
    TempDir dir;
    std::string a = dir.GetPath() + "/a.jsonl", b = dir.GetPath() + "/b.jsonl";
    ASSERT_EQ(RunNightwire({"--headless", "--seconds", "3", "--seed", "7", "--trace", a,
                            "--data-dir", dir.GetPath() + "/A"})
                  .exitCode,
              0);
    ASSERT_EQ(RunNightwire({"--headless", "--seconds", "3", "--seed", "7", "--trace", b,
                            "--data-dir", dir.GetPath() + "/B"})
                  .exitCode,
              0);
    EXPECT_EQ(Slurp(a), Slurp(b));
    EXPECT_FALSE(Slurp(a).empty());
}

// The dynamic loader (glibc's, told by LD_DEBUG) names every library it starts; a headless
// run must start none of the window, drawing or sound stacks.
TEST(StartupRun, AHeadlessRunLoadsNoWindowDrawingOrSoundLibrary) {
    TempDir dir;
    RunResult r = RunProgram("env",
                             {"LD_DEBUG=libs", NW_BINARY, "--headless", "--level", "2", "--frames",
                              "1", "--data-dir", dir.GetPath() + "/D"},
                             120);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> started;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("calling init: ") != std::string::npos) started.push_back(line);
    }
    auto loaded = [&](const std::string& name) {
        return std::any_of(started.begin(), started.end(), [&](const std::string& l) {
            return l.find("/" + name) != std::string::npos;
        });
    };
    ASSERT_TRUE(loaded("libc.so")) << "the loader named no libraries:\n" << r.output;
    for (const char* name : {"libepoxy", "libGL", "libEGL", "libGLX", "libSDL2", "libopenal",
                             "libX11", "libwayland", "libasound", "libpulse"}) {
        EXPECT_FALSE(loaded(name)) << name;
    }
}

TEST(StartupRun, BadCommandLinesAreRefusedWithAMessage) {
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
        EXPECT_FALSE(r.signalled);
        EXPECT_NE(r.output.find("nightwire:"), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace nw::test
