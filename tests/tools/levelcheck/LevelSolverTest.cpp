#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/input/ScriptedPointerSource.h"
#include "tests/support/TestEngine.h"
#include "tools/levelcheck/CheckSession.h"
#include "tools/levelcheck/LevelCheck.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

// A corridor running north from the spawn to the win area, with whatever guards are given.
std::string Corridor(const std::string& guards) {
    return R"({"entities": [
  {"name": "Level", "components": [
     {"type": "LevelManager", "winTrigger": {"ref": "Level/Win Area"}, "bomb": {"ref": "Level/Bomb"},
      "levelText": {"ref": "HUD/SafeArea/LevelLabel"}},
     {"type": "NavMeshBaker"}],
   "children": [
     {"name": "Floor", "position": [0, -0.1, 10], "scale": [8, 0.2, 24],
      "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
     {"template": "templates/Wall", "name": "West Wall", "position": [-4.25, 1, 10], "scale": [0.5, 2, 24]},
     {"template": "templates/Wall", "name": "East Wall", "position": [4.25, 1, 10], "scale": [0.5, 2, 24]},
     {"template": "templates/Wall", "name": "South Wall", "position": [0, 1, -2.25], "scale": [9, 2, 0.5]},
     {"template": "templates/WinArea", "name": "Win Area", "position": [0, 0, 20], "scale": [8, 1, 3]},
     {"name": "Bomb", "components": [{"type": "Bomb"}]},
     {"name": "Beat", "components": [{"type": "WaypointsHolder", "wayPoints": [
        {"WaypointTransform": {"ref": "Level/Beat/West"}, "DelayAtWayPoint": 1},
        {"WaypointTransform": {"ref": "Level/Beat/East"}, "DelayAtWayPoint": 1}]}],
      "children": [{"name": "West", "position": [-3, 0, 10]}, {"name": "East", "position": [3, 0, 10]}]},
     {"name": "Turns", "components": [{"type": "WaypointsHolder", "wayPoints": [
        {"WaypointTransform": {"ref": "Level/Turns/Post"}, "DelayAtWayPoint": 4,
         "IsRotation": true, "RotationDelay": 0.3, "YRotation": 0},
        {"WaypointTransform": {"ref": "Level/Turns/Post"}, "DelayAtWayPoint": 4,
         "IsRotation": true, "RotationDelay": 0.3, "YRotation": -90}]}],
      "children": [{"name": "Post", "position": [0, 0, 16]}]}]},
  )" + guards +
           R"(
  {"template": "templates/Player", "name": "Player", "position": [0, 0, 0]},
  {"template": "templates/CameraRig", "name": "CameraRig", "set": {"CameraFollow.targetToFollow": {"ref": "Player"}}},
  {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
  {"template": "templates/WinScreen", "name": "WinScreen"},
  {"template": "templates/LoseScreen", "name": "LoseScreen"},
  {"template": "templates/Hud", "name": "HUD"}]})";
}

// A guard at the north end who watches the corridor (all but the spawn) for four seconds,
// then turns his wide cone east for four: every straight hold is seen; a walk up the west
// side in the second window is not.
const char* kTurner =
    R"({"template": "templates/Guard", "name": "Turner", "position": [0, 0, 16], "rotation": [0, 180, 0],
        "set": {"Enemy.waypointHolder": {"ref": "Level/Turns"},
                "Vision/ZFieldOfView.fov": 170, "Vision/ZFieldOfView.distance": 12}},)";
// A guard off to the side of the corridor, facing the wall: nobody comes into his sight.
const char* kIdler =
    R"({"template": "templates/Guard", "name": "Idler", "position": [3.2, 0, 3], "rotation": [0, 90, 0]},)";
// A guard at the north end staring down the whole corridor.
const char* kWatcher =
    R"({"template": "templates/Guard", "name": "Watcher", "position": [0, 0, 17], "rotation": [0, 180, 0],
        "set": {"Vision/ZFieldOfView.fov": 170, "Vision/ZFieldOfView.distance": 30}},)";

class LevelSolverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static TempDir scratch;
        CheckSession::PrepareProcess(scratch.GetPath());
    }

    LevelReport Check(const std::string& level, double budget) {
        std::error_code ec;
        fs::copy("assets/resources", fs::path(assets_.GetPath()) / "resources",
                 fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
        assets_.Write("build.json", R"({"scenes": ["scenes/Splash.json", "scenes/Test.json"]})");
        assets_.Write("scenes/Splash.json", R"({"entities": []})");
        assets_.Write("scenes/Test.json", level);
        fs::create_directories(out_.GetPath() + "/out");
        LevelCheckOptions options;
        options.assetsDir = assets_.GetPath();
        options.outputDir = out_.GetPath() + "/out";
        options.solveBudgetSeconds = budget;
        options.sightMaps = false;
        return CheckLevel(options, 1);
    }

    // Plays the script written for the level through the game's own script reader.
    bool ReplayWins(const std::string& path) {
        std::string error;
        std::optional<InputScript> script = InputScript::Load(path, &error);
        EXPECT_TRUE(script) << error;
        if (!script) return false;
        CheckSession session(assets_.GetPath(), 1,
                             std::make_unique<ScriptedPointerSource>(std::move(*script)));
        EXPECT_TRUE(session.Boot(error)) << error;
        for (int f = 0; f < 60 * 60 && session.GetOutcome() == RunOutcome::Kind::None; ++f) {
            session.RunFrame();
        }
        return session.GetOutcome() == RunOutcome::Kind::Won;
    }

    static std::string Lines(const LevelReport& r) {
        std::string out;
        for (const Finding& f : r.findings) out += f.Format() + "\n";
        for (const std::string& n : r.notes) out += n + "\n";
        return out;
    }

    TempDir assets_;
    TempDir out_;
};

// Every straight hold is seen; the solver waits for the guard to turn and walks past him, and
// the script it writes wins again when read back as a script.
TEST_F(LevelSolverTest, AGuardIsPassedWhenHeLooksAwayAndTheScriptReplaysToAWin) {
    LevelReport report = Check(Corridor(kTurner), 300);
    EXPECT_TRUE(report.findings.empty()) << Lines(report);
    ASSERT_NE(Lines(report).find("proven winnable"), std::string::npos) << Lines(report);
    EXPECT_TRUE(ReplayWins(out_.GetPath() + "/out/Test.win.txt"));
}

TEST_F(LevelSolverTest, AGuardedLevelWonByHoldingStraightIsAFinding) {
    LevelReport report = Check(Corridor(kIdler), 300);
    ASSERT_EQ(report.findings.size(), 1u) << Lines(report);
    EXPECT_NE(report.findings[0].problem.find("trivially won: holding the joystick up"),
              std::string::npos)
        << Lines(report);
}

TEST_F(LevelSolverTest, ALevelNoWalkWinsIsUnprovenWithinItsBudget) {
    LevelReport report = Check(Corridor(kWatcher), 120);
    ASSERT_EQ(report.findings.size(), 1u) << Lines(report);
    EXPECT_NE(report.findings[0].problem.find("unproven"), std::string::npos) << Lines(report);
}

}  // namespace
}  // namespace nw::test
