#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

bool IsEmptyFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec) && fs::is_empty(path, ec);
}

TEST(DataFolderRun, TheDemoAndScriptedRunsNeverTouchThePlayersSaves) {
    TempDir dir;
    const std::string xdg = dir.GetPath() + "/xdg";
    const std::string tmp = dir.GetPath() + "/tmp";
    fs::create_directories(tmp);
    ScopedEnv noDisplay("DISPLAY", "");
    ScopedEnv noWayland("WAYLAND_DISPLAY", "");
    ScopedEnv data("XDG_DATA_HOME", xdg);
    ScopedEnv temp("TMPDIR", tmp);
    const std::string script = dir.Write("walk.txt", "0.2 drag 540 600 540 800 0.3\n");
    const std::vector<std::vector<std::string>> runs = {
        {},  // the headless demo
        {"--headless", "--level", "3", "--seconds", "1"},
        {"--level", "2", "--input", script, "--seconds", "1"},
    };
    for (const std::vector<std::string>& args : runs) {
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        RunResult r = RunNightwire(args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_FALSE(fs::exists(xdg + "/nightwire"));
        // The run's own temporary folder is gone with it.
        EXPECT_TRUE(IsEmptyFolder(tmp));
    }
    // A folder named on the command line is used and kept, by any run.
    const std::string kept = dir.GetPath() + "/kept";
    RunResult r =
        RunNightwire({"--headless", "--level", "3", "--seconds", "1", "--data-dir", kept});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(kept + "/prefs.db"));
    EXPECT_TRUE(fs::exists(kept + "/log.txt"));
    EXPECT_FALSE(fs::exists(xdg + "/nightwire"));
}

// The shipped levels' navigation meshes come with the assets, so no level bakes at start.
// When a level's floors, walls or baker settings change, run scripts/bake-navmeshes.sh.
TEST(ShippedNavMeshes, EveryLevelLoadsItsMeshWithoutBaking) {
    TempDir dir;
    for (int level = 1; level <= 10; ++level) {
        const std::string data = dir.GetPath() + "/data" + std::to_string(level);
        RunResult r = RunNightwire(
            {"--headless", "--level", std::to_string(level), "--seconds", "1", "--data-dir", data});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_FALSE(fs::exists(data + "/navmesh-cache"))
            << "Level " << level
            << " baked its navigation mesh: run scripts/bake-navmeshes.sh to ship it";
    }
}

}  // namespace
}  // namespace nw::test
