/*
 * Boots a real engine on a scratch copy of the game's assets and checks the designer tools against
 * it: the lines of the debug overlay, the text and picking of the inspector, and the reloading of
 * a scene. SetUp writes a small level and starts it through Boot, which one test calls again to
 * play a shipped level instead. Tests look entities up afresh through Find after a reload rather
 * than keep references across it. The positions and sizes in MakeLevel are the source of most
 * numbers the tests expect, so the two have to change together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/DebugOverlay.h"
#include "app/DesignerTools.h"
#include "app/EntityInspector.h"
#include "app/Registration.h"
#include "app/RunOptions.h"
#include "app/Subsystems.h"
#include "game/guards/Enemy.h"
#include "game/guards/ZFieldOfView.h"
#include "game/level/LevelManager.h"
#include "kit/core/ProgressManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/gfx/DebugDrawing.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/sdk/SdkSettings.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string; the reload test then stops where it looks
// for the old fov.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same size goes to Screen and to each Collect and Draw call, so that points projected by the
// camera and points laid out by the tools share one pixel space.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// A floor with a navigation baker, a guard patrolling two points, a hackable door, a win
// area, the player and the camera following him.
std::string MakeLevel(const std::string& guardSpeed = "3.5") {
    // guardSpeed is pasted in as raw JSON: 2.75 becomes a number, while a value with its own
    // quotes becomes a string, which is how the reload test makes a level that cannot be read. The
    // floor's centre at y -0.1 and height of 0.2 put its top at y 0; it spans x -4 to 4 and z -2
    // to 18.
    return R"({"entities": [
  {"name": "Level", "components": [{"type": "NavMeshBaker"}], "children": [
     {"name": "Floor", "position": [0, -0.1, 8], "scale": [8, 0.2, 20],
      "components": [{"type": "BoxCollider"}]},
     {"template": "templates/WinArea", "name": "Win Area", "position": [0, 0, 16], "scale": [8, 1, 3]},
     {"template": "templates/HackableDoor", "name": "Side Door", "position": [-2, 0, 4]},
     {"name": "Patrol", "components": [{"type": "WaypointsHolder", "wayPoints": [
        {"WaypointTransform": {"ref": "Level/Patrol/South"}, "DelayAtWayPoint": 1},
        {"WaypointTransform": {"ref": "Level/Patrol/North"}, "DelayAtWayPoint": 1}]}],
      "children": [{"name": "South", "position": [2, 0, 6]}, {"name": "North", "position": [2, 0, 10]}]}]},
  {"template": "templates/Guard", "name": "Guard", "position": [2, 0, 6],
   "set": {"Enemy.waypointHolder": {"ref": "Level/Patrol"}, "Enemy.walkSpeed": )" +
           guardSpeed + R"(}},
  {"template": "templates/Player", "name": "Player", "position": [0, 0, 0]},
  {"template": "templates/CameraRig", "name": "CameraRig", "set": {"CameraFollow.targetToFollow": {"ref": "Player"}}}]})";
}

class DesignerToolsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so that the folder outlives this function: the settings keep using it as their
        // data folder while the tests run.
        static TempDir scratch;
        Log::SetConsoleEnabled(false);
        SdkSettings::SetDataFolder(scratch.GetPath());
        RegisterAllTypes();
        RegisterAllStartupServices();
    }

    void SetUp() override {
        Screen::SetSize(kWidth, kHeight);
        std::error_code ec;
        // Tests edit templates, so they work on a copy. The source path is relative, which means
        // the tests have to run from the folder that holds assets.
        fs::copy("assets/resources", fs::path(assets_.GetPath()) / "resources",
                 fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
        // Test.json stands second in the list and so has build index 1, the index handed to Boot
        // below.
        assets_.Write("build.json", R"({"scenes": ["scenes/Splash.json", "scenes/Test.json"]})");
        assets_.Write("scenes/Splash.json", R"({"entities": []})");
        WriteLevel(MakeLevel());
        Boot(assets_.GetPath(), 1);
    }

    // Starts an engine on build index of the assets folder and plays a few frames.
    void Boot(const std::string& assetsDir, int index) {
        // The old engine has to go before the prefs store it ran with is replaced, which matters
        // when a test calls Boot a second time after SetUp.
        engine_.reset();
        prefs_ = PrefsStore::Open(":memory:");
        Prefs::SetCurrent(prefs_.get());
        EngineOptions options;
        options.assetsDir = assetsDir;
        engine_ = std::make_unique<Engine>(options);
        std::string error;
        // Subsystems go in before the engine boots, so they are in place when the first scene
        // loads.
        ASSERT_TRUE(InstallSubsystems(*engine_, RunOptions{}, error)) << error;
        ASSERT_TRUE(engine_->Boot(index, error)) << error;
        for (int i = 0; i < 10; ++i) engine_->RunFrame();
    }

    void TearDown() override {
        // The engine ends while its prefs are still current; only then is the current store
        // cleared, ahead of the fixture destroying it.
        engine_.reset();
        Prefs::SetCurrent(nullptr);
    }

    void WriteLevel(const std::string& text) { assets_.Write("scenes/Test.json", text); }
    Scene& GetScene() { return engine_->GetActiveScene(); }
    // Takes a path through the parents, such as "Guard/Vision" for a child of the guard, and
    // searches the scene active at the time of the call.
    Entity& Find(const std::string& path) {
        Entity* e = GetScene().Find(path);
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }

    // The overlay tells its kinds of line apart by colour alone, so an exact colour match picks
    // out one kind.
    static std::vector<DebugDrawing::Line> LinesOf(const DebugDrawing& d, const Color& color) {
        std::vector<DebugDrawing::Line> out;
        std::copy_if(d.lines.begin(), d.lines.end(), std::back_inserter(out),
                     [&](const DebugDrawing::Line& l) { return l.color == color; });
        return out;
    }

    // The screen point (pixels, y up) where the main camera sees world.
    static Vector2 ScreenPoint(const Vector3& world) {
        // The conversion drops the third component and keeps x and y.
        return Vector2(Camera::GetMain()->WorldToScreenPoint(world));
    }

    // Members are destroyed in reverse order, so the engine ends before the prefs store, and the
    // store before the assets folder.
    TempDir assets_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(DesignerToolsTest, TheOverlayDrawsEachKindWhereTheLevelHasIt) {
    DebugOverlay overlay;
    DebugDrawing drawing;
    overlay.Collect(GetScene(), drawing, kWidth, kHeight);

    // The navigation mesh lies on the floor's top, inside its 8 x 20 units.
    const auto nav = LinesOf(drawing, DebugOverlay::kNavMesh);
    ASSERT_FALSE(nav.empty());
    for (const auto& l : nav) {
        for (const Vector3& p : {l.from, l.to}) {
            // The limits are the floor's edges plus 0.01 for rounding: 8 wide around x 0 gives 4,
            // and 20 long around z 8 gives -2 to 18. Height is looser, from -0.25 to 0.35 around a
            // floor top at 0.
            EXPECT_LE(std::abs(p.x), 4.01f);
            EXPECT_GE(p.z, -2.01f);
            EXPECT_LE(p.z, 18.01f);
            EXPECT_NEAR(p.y, 0.05f, 0.3f);
        }
    }
    // The patrol runs between its two points, both ways round the loop.
    const auto patrol = LinesOf(drawing, DebugOverlay::kPatrol);
    // Compares x and z only, so the height at which the overlay draws the patrol does not matter.
    // Direction does: a line from a to b does not count as one from b to a, hence the two checks
    // below.
    const auto joins = [&](const Vector3& a, const Vector3& b) {
        return std::any_of(patrol.begin(), patrol.end(), [&](const DebugDrawing::Line& l) {
            return glm::distance(Vector2(l.from.x, l.from.z), Vector2(a.x, a.z)) < 1e-3f &&
                   glm::distance(Vector2(l.to.x, l.to.z), Vector2(b.x, b.z)) < 1e-3f;
        });
    };
    EXPECT_TRUE(joins({2, 0, 6}, {2, 0, 10}));
    EXPECT_TRUE(joins({2, 0, 10}, {2, 0, 6}));
    // The door's 4 x 4 range is a hack range, not a plain trigger; the win area is a trigger.
    const auto hack = LinesOf(drawing, DebugOverlay::kHackRange);
    // A box has 12 edges, so this also proves that no second hack range was drawn.
    ASSERT_EQ(hack.size(), 12u);  // one box
    for (const auto& l : hack) {
        // The door stands at (-2, 0, 4). Half of its range is 2, so lines start between x -4 and 0
        // and between z 2 and 6, give or take 0.01.
        EXPECT_LE(std::abs(l.from.x - -2.0f), 2.01f);
        EXPECT_LE(std::abs(l.from.z - 4.0f), 2.01f);
    }
    const auto triggers = LinesOf(drawing, DebugOverlay::kTrigger);
    EXPECT_TRUE(std::any_of(triggers.begin(), triggers.end(), [](const DebugDrawing::Line& l) {
        // The win area is 8 by 3 around (0, 0, 16), reaching 4 to each side in x and 1.5 in z. One
        // such line is enough, since other triggers may share the colour.
        return std::abs(l.from.z - 16.0f) <= 1.51f && std::abs(l.from.x) <= 4.01f;
    }));
    // The guard's rays start at his eye and reach no further than his cone's distance.
    const auto rays = LinesOf(drawing, DebugOverlay::kVisionRay);
    ASSERT_FALSE(rays.empty());
    const Vector3 guard = Find("Guard").GetTransform().GetPosition();
    for (const auto& l : rays) {
        // Measured from above, because the eye is higher than the guard's own position.
        EXPECT_LT(glm::distance(Vector2(l.from.x, l.from.z), Vector2(guard.x, guard.z)), 0.5f);
        EXPECT_LE(glm::distance(l.from, l.to), 20.0f);
    }
    EXPECT_FALSE(drawing.labels.empty());  // the legend
}

TEST_F(DesignerToolsTest, TheInspectorShowsTheFieldsOfEveryComponentAsTheyAreNow) {
    Entity& guard = Find("Guard");
    auto* enemy = guard.GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    // The level file says 3.5, so 1.25 in the output can only have been read from the live
    // component.
    enemy->walkSpeed = 1.25f;
    const std::vector<std::string> lines = EntityInspector::Describe(guard);
    const auto has = [&](const std::string& text) {
        // Matches whole lines, so the indentation counts: component names start at the margin and
        // fields are indented by two spaces.
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has("Enemy")) << lines.size();
    EXPECT_TRUE(has("  walkSpeed: 1.25"));        // changed in play
    EXPECT_TRUE(has("  waypointHolder: (set)"));  // a reference
    EXPECT_TRUE(has("CapsuleCollider"));
    EXPECT_TRUE(has("  radius: 0.4"));
    // Holds as long as the frames played by Boot leave him at the South point, where he starts.
    EXPECT_TRUE(has("  position: [2, 0, 6]"));
    EXPECT_EQ(lines.front().rfind("Guard", 0), 0u);
}

TEST_F(DesignerToolsTest, ClicksSelectFromTheTreeAndFromTheWorld) {
    EntityInspector inspector;
    DebugDrawing drawing;
    // Click receives nothing but a point, so a Draw comes first to give the inspector the scene
    // and the screen size.
    inspector.Draw(GetScene(), &engine_->GetPersistentScene(), drawing, kWidth, kHeight);
    // A press on the guard's body in the world picks the guard's mesh.
    const Vector3 body = Find("Guard").GetTransform().GetPosition() + Vector3(0, 1, 0);
    inspector.Click(ScreenPoint(body));
    ASSERT_NE(inspector.GetSelected(), nullptr);
    // Only the start of the path is compared, because the press may select a child that carries
    // the mesh rather than the guard himself.
    EXPECT_EQ(inspector.GetSelected()->GetPath().rfind("Guard", 0), 0u)
        << inspector.GetSelected()->GetPath();

    // The tree opens along the selection; a press on the "Player" row selects him.
    drawing.Clear();
    inspector.Draw(GetScene(), &engine_->GetPersistentScene(), drawing, kWidth, kHeight);
    // The drawing was cleared before this second Draw; otherwise the search could return a row
    // laid out before the tree opened.
    const auto row = std::find_if(
        drawing.labels.begin(), drawing.labels.end(),
        [](const DebugDrawing::Label& l) { return l.text.find("Player") != std::string::npos; });
    ASSERT_NE(row, drawing.labels.end());
    // Aims 4 pixels in from the row's left edge and at half its height: a row at y 100 and 20 high
    // is pressed at y 110.
    inspector.Click(Vector2(row->rect.x + 4, row->rect.y + row->rect.height / 2));
    ASSERT_NE(inspector.GetSelected(), nullptr);
    EXPECT_EQ(inspector.GetSelected()->GetPath(), "Player");

    // A press on the tree panel's empty part keeps it; one on bare sky clears it.
    inspector.Click(Vector2(20, kHeight * 0.5f + 5));
    EXPECT_NE(inspector.GetSelected(), nullptr);
    // On the 1080 by 1920 screen this is (1075, 1915), the top right corner, away from the panel
    // pressed at (20, 965) just before.
    inspector.Click(Vector2(kWidth - 5, kHeight - 5));
    EXPECT_EQ(inspector.GetSelected(), nullptr);
}

TEST_F(DesignerToolsTest, ReloadingReadsTheEditedSceneAndTemplatesAndKeepsTheSelection) {
    EntityInspector inspector;
    inspector.Select(&Find("Guard"));
    // Fixes the starting value, so that the 45 found later must come from the edited template.
    ASSERT_EQ(Find("Guard/Vision").GetComponent<ZFieldOfView>()->fov, 90);
    // The level and the guard's template are both edited.
    WriteLevel(MakeLevel("2.75"));
    const fs::path guardFile = fs::path(assets_.GetPath()) / "resources/templates/Guard.json";
    std::string guard = ReadFile(guardFile);
    const std::string wide = "\"fov\": 90";
    // Stops the test if the template's spacing or value has changed; replacing at npos would throw
    // instead.
    ASSERT_NE(guard.find(wide), std::string::npos);
    guard.replace(guard.find(wide), wide.size(), "\"fov\": 45");
    assets_.Write("resources/templates/Guard.json", guard);
    ASSERT_TRUE(DesignerTools::ReloadScene(*engine_));
    engine_->RunFrame();
    EXPECT_EQ(Find("Guard").GetComponent<Enemy>()->walkSpeed, 2.75f);
    EXPECT_EQ(Find("Guard/Vision").GetComponent<ZFieldOfView>()->fov, 45);
    DebugDrawing drawing;
    inspector.Draw(GetScene(), nullptr, drawing, kWidth, kHeight);
    // The selection was made before the reload, yet it has to be the guard found in the scene now.
    ASSERT_EQ(inspector.GetSelected(), &Find("Guard"));

    // A broken edit leaves the scene running as it was, and says why.
    LogCapture log;
    WriteLevel(MakeLevel("\"fast\""));
    EXPECT_FALSE(DesignerTools::ReloadScene(*engine_));
    EXPECT_FALSE(engine_->HasFailed());
    // Still the speed from the successful reload, neither the 3.5 of the first level nor a default
    // left by a half-read one.
    EXPECT_EQ(Find("Guard").GetComponent<Enemy>()->walkSpeed, 2.75f);
    EXPECT_TRUE(log.Contains("walkSpeed")) << (log.GetLines().empty() ? "" : log.GetLines()[0]);
}

// A shipped level reloaded mid-play starts again as a level: progression starts it, its
// manager is the new one and in play, its guards patrol, and nothing is logged as an error.
TEST_F(DesignerToolsTest, AShippedLevelReloadedMidPlayPlaysOn) {
    // Used only to turn the scene's name into the build index that Boot takes.
    SceneManager scenes;
    std::string error;
    ASSERT_TRUE(scenes.LoadBuildList("assets", error)) << error;
    Boot("assets", scenes.GetBuildIndex("Level3"));
    const Vector3 start = Find("West Guard").GetTransform().GetPosition();
    for (int i = 0; i < 360; ++i) engine_->RunFrame();
    // Shows that the guard patrols before the reload, so that the same check afterwards compares
    // like with like.
    ASSERT_GT(glm::distance(start, Find("West Guard").GetTransform().GetPosition()), 1.0f)
        << Find("West Guard").GetTransform().GetPosition().z << " " << start.z;
    // Capture starts only now, which keeps lines from the first boot out of the error check at the
    // end.
    LogCapture log;
    int started = 0;
    const ListenerToken token = ProgressManager::OnLevelStarted.AddListener([&] { ++started; });
    ASSERT_TRUE(DesignerTools::ReloadScene(*engine_));
    for (int i = 0; i < 10; ++i) engine_->RunFrame();
    // The listener refers to the local counter, so it must be gone before this function returns.
    ProgressManager::OnLevelStarted.RemoveListener(token);
    EXPECT_EQ(started, 1);
    LevelManager* manager = LevelManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    // A manager left over from before the reload would belong to another scene.
    EXPECT_EQ(&manager->GetEntity().GetScene(), &GetScene());
    EXPECT_TRUE(manager->IsLevelActive());
    const Vector3 before = Find("West Guard").GetTransform().GetPosition();
    for (int i = 0; i < 360; ++i) engine_->RunFrame();
    EXPECT_GT(glm::distance(before, Find("West Guard").GetTransform().GetPosition()), 1.0f);
    for (const std::string& line : log.GetLines()) {
        // Leaves out the first letter so that both "Error" and "error" match.
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace nw::test
