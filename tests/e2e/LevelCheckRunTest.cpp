// nightwire-check seen from outside: a level written from the documentation passes, and each
// broken variant of it is reported by file and entity with exit status 1.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

// The fixture level with the text from replaced by to (which must be there).
std::string Edited(std::string level, const std::string& from, const std::string& to) {
    const std::size_t at = level.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) level.replace(at, from.size(), to);
    return level;
}

// An assets folder of the shipped resources and a build list of the splash and scenes.
void WriteAssets(const TempDir& dir,
                 const std::vector<std::pair<std::string, std::string>>& scenes) {
    fs::copy(SourceDir() + "/assets/resources", fs::path(dir.GetPath()) / "resources",
             fs::copy_options::recursive);
    std::string list = R"({"scenes": ["scenes/Splash.json")";
    dir.Write("scenes/Splash.json", R"({"entities": []})");
    for (const auto& [name, text] : scenes) {
        dir.Write("scenes/" + name + ".json", text);
        list += ", \"scenes/" + name + ".json\"";
    }
    dir.Write("build.json", list + "]}");
}

const std::string kFixture = SourceDir() + "/tests/tools/levelcheck/fixtures/Patrolled.json";

// A level with guards, a camera and a hackable door, made from the docs alone, passes and is
// proven winnable; the script written for it wins when nightwire replays it.
TEST(LevelCheckRun, ALevelWrittenFromTheDocsPassesAndItsScriptWins) {
    TempDir dir;
    WriteAssets(dir, {{"Patrolled", ReadText(kFixture)}});
    RunResult r = RunChecker({"--assets", dir.GetPath(), "--out", dir.GetPath() + "/out",
                              "--budget", "240", "--no-sight-maps"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("proven winnable: hack at Level/Door/Range"), std::string::npos)
        << r.output;
    const std::string script = dir.GetPath() + "/out/Patrolled.win.txt";
    ASSERT_TRUE(fs::exists(script)) << r.output;
    RunResult replay =
        RunNightwire({"--headless", "--assets", dir.GetPath(), "--scene", "Patrolled", "--input",
                      script, "--until-outcome", "--data-dir", dir.GetPath() + "/D"});
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
}

TEST(LevelCheckRun, EachBrokenLevelIsReportedByFileAndEntityAndExitsOne) {
    const std::string good = ReadText(kFixture);
    struct Case {
        const char* scene;
        std::string level;
        const char* entity;  // "" for a finding about the whole level
        const char* text;
    };
    const std::vector<Case> cases = {
        {"NoBaker",
         Edited(good, R"(,
        {"type": "NavMeshBaker"})",
                ""),
         "Guard", "no NavMeshBaker"},
        {"WaypointInWall",
         Edited(good, R"({"name": "North", "position": [-4.5, 0, 25]})",
                R"({"name": "North", "position": [-6.25, 0, 25]})"),
         "Level/West Beat", "not on the navigation mesh"},
        {"WalledOff",
         Edited(good, R"({"name": "Bomb", "components": [{"type": "Bomb"}]})",
                R"({"name": "Bomb", "components": [{"type": "Bomb"}]},
        {"template": "templates/Wall", "name": "Barrier", "position": [0, 1, 26.5], "scale": [12, 2, 0.5]})"),
         "Level/Win Area", "cannot be reached"},
        // Without the middle wall and door, holding the joystick up walks past the camera's
        // spot and the guard's beat into the win area.
        {"StraightUp",
         Edited(
             Edited(
                 Edited(
                     good, R"({"template": "templates/Wall", "name": "Door Wall West")",
                     R"({"template": "templates/Wall", "name": "Door Wall West", "active": false)"),
                 R"({"template": "templates/Wall", "name": "Door Wall East")",
                 R"({"template": "templates/Wall", "name": "Door Wall East", "active": false)"),
             R"({"template": "templates/HackableDoor", "name": "Door")",
             R"({"template": "templates/HackableDoor", "name": "Door", "active": false)"),
         "", "trivially won: holding the joystick up"},
    };
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> scenes;
    for (const Case& c : cases) scenes.emplace_back(c.scene, c.level);
    WriteAssets(dir, scenes);
    RunResult r = RunChecker({"--assets", dir.GetPath(), "--out", dir.GetPath() + "/out",
                              "--budget", "120", "--no-sight-maps"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // One line: the file, the entity when there is one, what is wrong and the fix.
        const std::string file = dir.GetPath() + "/scenes/" + c.scene + ".json";
        const std::string where =
            std::string(c.entity).empty() ? file + ": " : file + ": entity \"" + c.entity + "\": ";
        bool found = false;
        std::size_t at = 0;
        while ((at = r.output.find(where, at)) != std::string::npos) {
            const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
            if (line.find(c.text) != std::string::npos &&
                line.find("; fix: ") != std::string::npos) {
                found = true;
            }
            ++at;
        }
        EXPECT_TRUE(found) << r.output;
        EXPECT_NE(r.output.find(std::string(c.scene) + " (" + file + "): FAILED"),
                  std::string::npos)
            << r.output;
    }
}

}  // namespace
}  // namespace nw::test
