#pragma once
// A level run as the game plays it: the kit's start-up with progression (no auto-load at the
// splash), input, UI and physics subsystems, the shipped templates, animation controller,
// materials and physics settings, a "coins" consumable, and a build list of a splash scene and
// two copies of a small level built from the templates. The test boots straight into a level.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/level/CameraFollow.h"
#include "game/level/GameLevelTypes.h"
#include "game/level/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/camera_ui/Joystick.h"
#include "kit/casual/ConsumablesManager.h"
#include "kit/casual/KitCasualTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Trace.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/PointerSource.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UISubsystem.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {

// The level: manager, bomb, floor, win area ahead of the player, a crate, the joystick, the
// camera rig following the player, both outcome screens, a HUD label, the tap input and the
// coins.
inline const char* kLevelScene = R"({"entities": [
  {"name": "Level", "components": [
    {"type": "LevelManager", "winTrigger": {"ref": "WinArea"}, "bomb": {"ref": "Bomb"},
     "levelText": {"ref": "Hud/LevelText"}}]},
  {"name": "Bomb", "components": [{"type": "Bomb"}]},
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [300, 1, 300],
   "components": [{"type": "BoxCollider"}]},
  {"template": "templates/WinArea", "name": "WinArea", "position": [0, 0, 10],
   "scale": [4, 1, 4]},
  {"template": "templates/Wall", "name": "Crate", "position": [4, 1, 3]},
  {"template": "templates/Player", "name": "Player"},
  {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
  {"template": "templates/CameraRig", "name": "CameraRig",
   "set": {"CameraFollow.targetToFollow": {"ref": "Player"}, "CameraFollow.laneWidth": 0,
           "CameraFollow.targetScreenHeight": 0.5}},
  {"template": "templates/WinScreen", "name": "WinScreen"},
  {"template": "templates/LoseScreen", "name": "LoseScreen"},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "LevelText", "components": [{"type": "UIRect"}, {"type": "Text"}]}]},
  {"name": "Input", "components": [{"type": "InputManager", "clickableLayers": [0, 10]}]},
  {"name": "Consumables", "components": [{"type": "ConsumablesManager",
    "consumables": [{"Data": {"asset": "consumables/Coins"}}]}]}
]})";

class LevelFixture : public KitCoreFixture {
protected:
    LevelFixture() {
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea(0, 0, 1080, 1920);
        RegisterGameLevelTypes();
        RegisterKitCasualTypes();
        ResetStatics();
        CopyShippedResources();
        // The player's footsteps are a clip; the fixtures that play sound install audio too.
        AudioClip::AddWavLoader(engine.Get().GetResources());
        engine.GetAssets().Write("resources/consumables/Coins.json",
                                 R"({"type": "ConsumableData", "ID": "coins"})");
        InputSubsystem& input = engine.Get().AddSubsystem(std::make_unique<InputSubsystem>());
        pointer = static_cast<PointerSource*>(input.SetProvider(std::make_unique<PointerSource>()));
        engine.Get().AddSubsystem(std::make_unique<UISubsystem>());
        InstallPhysics(engine.Get());
    }
    ~LevelFixture() override {
        Trace::Close();
        ResetStatics();
    }

    static void ResetStatics() {
        ConsumablesManager::ResetForTesting();
        LevelManager::Instance.Reset();
        CameraFollow::Instance.Reset();
        InputManager::Instance.Reset();
    }
    // The shipped resources the level uses, copied into the test's assets folder.
    void CopyShippedResources() {
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(__FILE__).parent_path() / "../../../assets/resources";
        const fs::path target = fs::path(engine.GetAssets().GetPath()) / "resources";
        for (const char* dir :
             {"templates", "animation", "materials", "meshes", "ProjectSettings", "audio"}) {
            fs::create_directories(target / dir);
            fs::copy(shipped / dir, target / dir,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    // Writes the progression module and the scenes, records the five progression events and
    // boots into build index firstScene (1 or 2 are levels).
    void StartLevel(int firstScene = 1, const std::string& moduleFields = "") {
        WriteModule("Progress", std::string(R"({"type": "ProgressManagerSettings",)") +
                                    R"( "AutoLoadAtSplash": false)" +
                                    (moduleFields.empty() ? "" : ", " + moduleFields) + "}");
        engine.WriteBuildList({"Splash", "Level1", "Level2"});
        engine.WriteScene("Splash", R"({"entities": []})");
        engine.WriteScene("Level1", kLevelScene);
        engine.WriteScene("Level2", kLevelScene);
        for (auto& [event, name] : std::vector<std::pair<GameEvent*, std::string>>{
                 {&ProgressManager::OnLevelCompleted, "OnLevelCompleted"},
                 {&ProgressManager::OnLevelFailed, "OnLevelFailed"},
                 {&ProgressManager::OnLevelReplayed, "OnLevelReplayed"},
                 {&ProgressManager::OnGameCompleted, "OnGameCompleted"}}) {
            event->AddListener([this, n = name] { events.push_back(n); });
        }
        Boot(firstScene);
        engine.RunFrames(1);
    }

    Scene& GetScene() { return engine.Get().GetActiveScene(); }
    Entity& Find(const std::string& path) {
        Entity* e = GetScene().Find(path);
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    Player& GetPlayer() { return Get<Player>("Player"); }
    LevelManager& GetManager() { return *LevelManager::Instance; }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    float Coins() { return ConsumablesManager::Instance->GetConsumableUnits("coins"); }

    // One frame each with the pointer pushed first.
    void Press(Vector2 p) {
        pointer->PushDown(p);
        engine.RunFrames(1);
    }
    void MoveTo(Vector2 p) {
        pointer->PushMove(p);
        engine.RunFrames(1);
    }
    void Release(Vector2 p) {
        pointer->PushUp(p);
        engine.RunFrames(1);
    }
    // Taps the first active UI rect named name.
    void Tap(const std::string& name) {
        std::optional<Vector2> p = UISubsystem::GetCurrent()->FindRectCenter(name);
        ASSERT_TRUE(p.has_value()) << name;
        Press(*p);
        Release(*p);
    }
    // Opens a trace file in the assets folder and returns its path.
    std::string OpenTrace() {
        const std::string path = engine.GetAssets().GetPath() + "/trace.jsonl";
        EXPECT_TRUE(Trace::Open(path));
        return path;
    }
    // Trace lines (closing the trace) that contain text.
    static std::vector<std::string> TraceLines(const std::string& path, const std::string& text) {
        Trace::Close();
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            if (line.find(text) != std::string::npos) out.push_back(line);
        }
        return out;
    }

    PointerSource* pointer = nullptr;
    std::vector<std::string> events;
};

}  // namespace nw::test
