#pragma once
// A level with hackable devices, played as the game plays it: the level fixture's start-up,
// subsystems and shipped templates, plus headless audio with the sound-effects player, the SDK
// stand-ins recording into a temporary data folder, an analytics reporter and the shipped
// hacking panels. The devices' ranges lie ahead of the player:
//   Door   (a CountingHackable, hackingTime 0.5, turns itself off after 2 s) around (0, 0, 8);
//   Lamp   (HackableDynamic, hackingTime 0.5, never turns itself off) around (3, 0, 8), its
//          range overlapping the Door's between x 1 and 2;
//   Switch (HackableDynamic, hackingTime 0) around (-12, 0, 8).

#include <regex>
#include <string>
#include <vector>

#include "game/hacking/GameHackingTypes.h"
#include "game/hacking/Hackable.h"
#include "game/hacking/HackableDynamic.h"
#include "game/hacking/HackingUIPanel.h"
#include "game/hacking/HackingUIPanelManager.h"
#include "game/services/AnalyticsReporter.h"
#include "kit/audio/KitAudioStartup.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/TypeBuilder.h"
#include "platform/sdk/ApplicationFocus.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/SdkSubsystem.h"
#include "platform/sdk/Sdks.h"
#include "tests/game/level/LevelFixture.h"

namespace nw::test {

// A device that journals its action and its turn-off, to show that the hack routine and the
// delayed turn-off reach a device's own overrides.
class CountingHackable : public Hackable {
public:
    void TurnOff() override {
        journal.push_back("TurnOff");
        Hackable::TurnOff();
    }
    std::vector<std::string> journal;

protected:
    void HackAction() override {
        Hackable::HackAction();
        journal.push_back("HackAction");
    }
};

inline const char* kHackLevelScene = R"({"entities": [
  {"name": "Level", "components": [{"type": "LevelManager", "winTrigger": {"ref": "WinArea"}}]},
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [300, 1, 300],
   "components": [{"type": "BoxCollider"}]},
  {"template": "templates/WinArea", "name": "WinArea", "position": [0, 0, 60]},
  {"template": "templates/Player", "name": "Player"},
  {"template": "templates/JoystickCanvas", "name": "JoystickCanvas"},
  {"template": "templates/CameraRig", "name": "CameraRig",
   "set": {"CameraFollow.targetToFollow": {"ref": "Player"}}},
  {"template": "templates/HackingPanels", "name": "HackingPanels"},
  {"name": "Managers", "components": [{"type": "AnalyticsReporter"}]},
  {"name": "Door", "position": [0, 0, 8], "components": [
    {"type": "CountingHackable", "itemName": "Door", "hackingTime": 0.5,
     "autoTurnOffDuration": 2, "hackRangeTrigger": {"ref": "Door/Range"},
     "hackingUIPanelPoint": {"ref": "Door/PanelPoint"}}],
   "children": [
    {"name": "Range", "layer": 12, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4], "center": [0, 1, 0]},
      {"type": "CustomTrigger", "layers": [8]}]},
    {"name": "PanelPoint", "position": [0, 2, 0]}]},
  {"name": "Lamp", "position": [3, 0, 8], "components": [
    {"type": "HackableDynamic", "itemName": "Lamp", "hackingTime": 0.5,
     "hackRangeTrigger": {"ref": "Lamp/Range"}}],
   "children": [
    {"name": "Range", "layer": 12, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4], "center": [0, 1, 0]},
      {"type": "CustomTrigger", "layers": [8]}]}]},
  {"name": "Switch", "position": [-12, 0, 8], "components": [
    {"type": "HackableDynamic", "itemName": "Switch", "hackingTime": 0,
     "hackRangeTrigger": {"ref": "Switch/Range"}}],
   "children": [
    {"name": "Range", "layer": 12, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4], "center": [0, 1, 0]},
      {"type": "CustomTrigger", "layers": [8]}]}]}
]})";

// Where the player stands: out of every range, in the Door's only, in the Door's and the
// Lamp's, in the Lamp's only, in the Switch's.
inline const Vector3 kAway{0, 0.05f, 0};
inline const Vector3 kAtDoor{-1, 0.05f, 8};
inline const Vector3 kAtBoth{1.5f, 0.05f, 8};
inline const Vector3 kAtLamp{4, 0.05f, 8};
inline const Vector3 kAtSwitch{-12, 0.05f, 8};

class HackingFixture : public LevelFixture {
protected:
    HackingFixture() {
        RegisterGameHackingTypes();
        RegisterType<CountingHackable, Hackable>("CountingHackable");
        RegisterKitAudioStartup();
        ResetHacking();
        InstallAudio(engine.Get(), std::make_unique<HeadlessAudioDevice>());
        SdkSettings::SetDataFolder(data.GetPath());
        InstallSdks(engine.Get());
    }
    ~HackingFixture() override { ResetHacking(); }

    static void ResetHacking() {
        HackingUIPanelManager::Instance.Reset();
        AnalyticsReporter::Instance.Reset();
        SFXPlayer::ResetForTesting();
        Sdks::ResetForTesting();
        SdkSettings::ResetForTesting();
        ApplicationFocus::ResetForTesting();
    }

    // Boots into a build of one level whose scene is sceneJson (no auto-load at the splash, the
    // shipped sound effects) and runs its first frame; the player floats still (no gravity).
    void BootLevel(const std::string& sceneJson) {
        WriteModule("Progress",
                    R"({"type": "ProgressManagerSettings", "AutoLoadAtSplash": false})");
        WriteModule("SFX", R"({"type": "SFXPlayerSettings"})");
        engine.WriteBuildList({"Splash", "Level1"});
        engine.WriteScene("Splash", R"({"entities": []})");
        engine.WriteScene("Level1", sceneJson);
        Boot(1);
        engine.RunFrames(1);
        player = &GetPlayer();
        body = &Get<Rigidbody>("Player");
        body->SetUseGravity(false);
    }

    // Boots into the hacking level, the player floating still at kAway.
    void StartHackLevel() {
        BootLevel(kHackLevelScene);
        door = &Get<CountingHackable>("Door");
        lamp = &Get<HackableDynamic>("Lamp");
        sw = &Get<HackableDynamic>("Switch");
        manager = HackingUIPanelManager::Instance.Get();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(player, nullptr);
    }

    // Teleports the player and lets the physics report the ranges.
    void StandAt(const Vector3& p) {
        body->MovePosition(p);
        body->SetVelocity(Vector3(0));
        engine.RunFrames(2);
    }
    // Deflects the joystick for one frame (the player counts as moving), then lets go.
    void Nudge() {
        player->GetJoystick()->OnValueChange.Invoke({0.5f, 0, 0});
        engine.RunFrames(1);
        player->GetJoystick()->OnValueChange.Invoke({0, 0, 0});
    }
    // Lets the bubble finish its show animation, then taps the visible hack button.
    void TapHackButton() {
        engine.RunSeconds(0.3f);
        Tap("HackButton");
    }
    bool HackButtonVisible() {
        return UISubsystem::GetCurrent()->FindRectCenter("HackButton").has_value();
    }
    int TakenPanels() const {
        return static_cast<int>(manager->hackingUIPanelPool.GetTakenUnits().size());
    }

    // The hacking events of the trace opened with OpenTrace, as "event item" (closes it).
    std::vector<std::string> HackEvents(const std::string& tracePath) {
        static const std::regex kLine(R"re("event":"(\w+)","item":"(\w+)")re");
        std::vector<std::string> out;
        for (const std::string& line : TraceLines(tracePath, "\"item\"")) {
            std::smatch m;
            if (std::regex_search(line, m, kLine)) out.push_back(m[1].str() + " " + m[2].str());
        }
        return out;
    }
    // The lines of analytics.jsonl.
    std::vector<std::string> AnalyticsLines() const {
        std::ifstream in(data.GetPath() + "/analytics.jsonl");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    TempDir data;
    Player* player = nullptr;
    Rigidbody* body = nullptr;
    CountingHackable* door = nullptr;
    HackableDynamic* lamp = nullptr;
    HackableDynamic* sw = nullptr;
    HackingUIPanelManager* manager = nullptr;
};

}  // namespace nw::test
