/*
 * Runs the level checker over small generated levels and compares its findings with the expected
 * ones. The level text is put together from replaceable pieces, written into a temporary assets
 * folder beside a copy of the real resources, and checked as the second scene of a two-scene build
 * list. The default pieces must give no findings, which is what lets the other tests put a finding
 * down to the one piece they changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestEngine.h"
#include "tools/levelcheck/CheckSession.h"
#include "tools/levelcheck/LevelCheck.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

// A small level with everything a level needs: a guard on a two-point patrol, a navigation
// baker, the screens, the HUD, a hackable door with its panels, and a win area north of the
// spawn. Each piece can be swapped for a broken one.
struct LevelPieces {
    // Goes last in the Level entity's component list, after a comma, so a replacement must be a
    // component and not an empty string.
    std::string baker = R"({"type": "NavMeshBaker"})";
    // The patrol's other end is [2, 0, 6], where the guard also starts.
    std::string patrolNorth = "[2, 0, 8]";
    std::string winArea =
        R"({"template": "templates/WinArea", "name": "Win Area", "position": [0, 0, 16], "scale": [8, 1, 3]},)";
    // Put among the children of Level, so an entity added here has a path such as Level/Barrier.
    // Text given here must end with a comma, because the Bomb entity follows.
    std::string extraChildren;
    std::string winScreen = R"({"template": "templates/WinScreen", "name": "WinScreen"},)";
    std::string loseScreen = R"({"template": "templates/LoseScreen", "name": "LoseScreen"},)";
    // Like the two screens, this carries its own trailing comma, so an empty string removes the
    // entity and leaves valid JSON.
    std::string panels = R"({"template": "templates/HackingPanels", "name": "HackingPanels"},)";
};

// Joins the pieces into the scene's JSON. The floor is a unit box scaled to 8 x 0.2 x 20 and
// centred at [0, -0.1, 8], so it spans x -4 to 4 and z -2 to 18 with its top at y 0, the height of
// the spawn and the patrol points. Positions in replaced pieces have to be chosen against these
// numbers. The HUD comes last and is fixed, so the optional entities before it can each end in a
// comma.
std::string MakeLevel(const LevelPieces& p) {
    return R"({"entities": [
  {"name": "Level", "components": [
     {"type": "LevelManager", "winTrigger": {"ref": "Level/Win Area"}, "bomb": {"ref": "Level/Bomb"},
      "levelText": {"ref": "HUD/SafeArea/LevelLabel"}}, )" +
           p.baker + R"(],
   "children": [
     {"name": "Floor", "position": [0, -0.1, 8], "scale": [8, 0.2, 20],
      "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
     {"template": "templates/Wall", "name": "West Wall", "position": [-4.25, 1, 8], "scale": [0.5, 2, 20]},
     {"template": "templates/Wall", "name": "East Wall", "position": [4.25, 1, 8], "scale": [0.5, 2, 20]},
     )" + p.winArea +
           p.extraChildren + R"(
     {"name": "Bomb", "components": [{"type": "Bomb"}]},
     {"template": "templates/HackableDoor", "name": "Side Door", "position": [-2, 0, 4]},
     {"name": "Patrol", "components": [{"type": "WaypointsHolder", "wayPoints": [
        {"WaypointTransform": {"ref": "Level/Patrol/South"}, "DelayAtWayPoint": 1},
        {"WaypointTransform": {"ref": "Level/Patrol/North"}, "DelayAtWayPoint": 1}]}],
      "children": [{"name": "South", "position": [2, 0, 6]}, {"name": "North", "position": )" +
           p.patrolNorth + R"(}]}]},
  {"template": "templates/Guard", "name": "Guard", "position": [2, 0, 6],
   "set": {"Enemy.waypointHolder": {"ref": "Level/Patrol"}}},
  {"template": "templates/Player", "name": "Player", "position": [0, 0, 0]},
  {"template": "templates/CameraRig", "name": "CameraRig", "set": {"CameraFollow.targetToFollow": {"ref": "Player"}}},
  {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
  )" + p.panels +
           p.winScreen + p.loseScreen + R"(
  {"template": "templates/Hud", "name": "HUD"}]})";
}

class StaticChecksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the folder handed to PrepareProcess lasts until the process ends and not just
        // for this call.
        static TempDir scratch;
        CheckSession::PrepareProcess(scratch.GetPath());
    }

    // The findings for a build list of the splash and this one level.
    std::vector<Finding> Check(const std::string& level) {
        std::error_code ec;
        // The source path is relative, so the tests depend on being started from the folder that
        // holds assets. Skipping existing files lets one test call Check repeatedly over the same
        // assets folder.
        fs::copy("assets/resources", fs::path(assets_.GetPath()) / "resources",
                 fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
        assets_.Write("build.json", R"({"scenes": ["scenes/Splash.json", "scenes/Test.json"]})");
        assets_.Write("scenes/Splash.json", R"({"entities": []})");
        // Overwrites the level of the previous call, so each check sees only the text it was
        // given.
        assets_.Write("scenes/Test.json", level);
        LevelCheckOptions options;
        options.assetsDir = assets_.GetPath();
        // The solver gets no time here; these tests are about what can be found without playing
        // the level.
        options.solveBudgetSeconds = 0;
        // Index 1 is Test.json, counted from zero in the build list above.
        return CheckLevel(options, 1).findings;
    }

    static std::string Lines(const std::vector<Finding>& findings) {
        std::string out;
        for (const Finding& f : findings) out += f.Format() + "\n";
        return out;
    }

    TempDir assets_;
};

TEST_F(StaticChecksTest, ACompleteLevelHasNoFindings) {
    std::vector<Finding> findings = Check(MakeLevel({}));
    EXPECT_TRUE(findings.empty()) << Lines(findings);
}

// Each broken piece gives a finding naming the entity concerned and the cure.
TEST_F(StaticChecksTest, EachBrokenPieceIsReportedWithItsEntity) {
    struct Case {
        const char* name;
        LevelPieces pieces;
        // Compared for equality with the finding's entity, so a child of Level needs its full
        // path.
        const char* entity;  // expected entity path ("" for the scene)
        const char* text;    // expected in the problem
    };
    std::vector<Case> cases;
    {
        // The finding is expected on the guard, not on Level where the baker is missing.
        Case c{"no baker", {}, "Guard", "no NavMeshBaker"};
        // A component type the level already uses stands in for the baker, which keeps the
        // component list valid.
        c.pieces.baker = R"({"type": "Bomb"})";
        cases.push_back(c);
    }
    {
        Case c{"waypoint in a wall", {}, "Level/Patrol", "not on the navigation mesh"};
        // This is the centre of the East Wall seen from above, while the south point stays on open
        // floor. The finding is expected on the holder of the waypoints, not on the point itself.
        c.pieces.patrolNorth = "[4.25, 0, 8]";
        cases.push_back(c);
    }
    {
        Case c{"win area walled off", {}, "Level/Win Area", "cannot be reached"};
        // The barrier is 8 wide, the full width of the floor, and stands at z 13 between the spawn
        // at z 0 and the win area at z 16, so no gap is left at the sides.
        c.pieces.extraChildren =
            R"({"template": "templates/Wall", "name": "Barrier", "position": [0, 1, 13], "scale": [8, 2, 0.5]},)";
        cases.push_back(c);
    }
    {
        Case c{"no win screen", {}, "", "no win screen"};
        c.pieces.winScreen = "";
        cases.push_back(c);
    }
    {
        Case c{"no lose screen", {}, "", "no lose screen"};
        c.pieces.loseScreen = "";
        cases.push_back(c);
    }
    {
        // The door stays in the level and is the entity reported, since it is what needs the
        // panels.
        Case c{"no hacking panels", {}, "Level/Side Door", "no hacking panels"};
        c.pieces.panels = "";
        cases.push_back(c);
    }
    {
        Case c{"wall on the floor layer", {}, "Level/Low Wall", "walkable layer 0"};
        // Built by hand and not from the Wall template, with no layer given, so the collider stays
        // on the default layer.
        c.pieces.extraChildren =
            R"({"name": "Low Wall", "position": [0, 1, 10], "scale": [2, 2, 0.5], "components": [{"type": "BoxCollider"}]},)";
        cases.push_back(c);
    }
    {
        Case c{"unnamed layer", {}, "Level/Odd", "layer 20 has no name"};
        // Has no components, so the layer number is the only thing to report.
        c.pieces.extraChildren = R"({"name": "Odd", "layer": 20},)";
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Finding> findings = Check(MakeLevel(c.pieces));
        bool found = false;
        for (const Finding& f : findings) {
            // Entity and text must match in the same finding. Further findings are tolerated,
            // because one broken piece may upset more than one check.
            if (f.entity == c.entity && f.problem.find(c.text) != std::string::npos) {
                found = true;
                EXPECT_NE(f.file.find("Test.json"), std::string::npos) << f.Format();
                EXPECT_FALSE(f.fix.empty()) << f.Format();
            }
        }
        // Not fatal, so the remaining cases still run, and the trace names the one that failed.
        EXPECT_TRUE(found) << Lines(findings);
    }
}

TEST_F(StaticChecksTest, ALoadErrorIsAFindingNamingFileAndPlace) {
    LevelPieces pieces;
    // The template name exists nowhere else in the level, so finding it in the report shows that
    // the message points at this entity.
    pieces.extraChildren = R"({"template": "templates/NoSuchThing", "name": "Ghost"},)";
    std::vector<Finding> findings = Check(MakeLevel(pieces));
    // Stops here when there are no findings, since the text searches below would then only repeat
    // the failure.
    ASSERT_FALSE(findings.empty());
    EXPECT_NE(Lines(findings).find("Test.json"), std::string::npos) << Lines(findings);
    EXPECT_NE(Lines(findings).find("NoSuchThing"), std::string::npos) << Lines(findings);
}

}  // namespace
}  // namespace nw::test
