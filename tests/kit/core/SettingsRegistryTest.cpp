/*
 * Each test writes settings modules as JSON assets or points at a folder of them, loads them
 * through VelnoSettings, and checks what the typed lookups return and what VelnoDebugger prints.
 * Order matters: VelnoSettings::Initialize collects the modules, and VelnoDebugger::Initialize
 * then takes its level from them. Both keep static state, so tests that loop over cases reset it
 * for each one. Problems surface in two ways: a missing module is a printed line, while a
 * malformed one makes the engine's Boot fail with an error text.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/core/GlobalManagersSettings.h"
#include "kit/core/MusicPlayerSettings.h"
#include "kit/core/ProgressManagerSettings.h"
#include "kit/core/SFXPlayerSettings.h"
#include "kit/core/SceneManagerSettings.h"
#include "kit/core/VelnoDebuggerSettings.h"
#include "platform/base/Log.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {
namespace {

using LogType = VelnoDebugger::LogType;

class SettingsRegistryTest : public KitCoreFixture {};

TEST_F(SettingsRegistryTest, LogLevelFiltersMessageKinds) {
    struct Case {
        const char* level;
        std::vector<bool> printed;  // Verbose, Info, Warning, Error
    };
    const Case cases[] = {
        {"Verbose", {true, true, true, true}},   {"Info", {false, true, true, true}},
        {"Warning", {false, false, true, true}}, {"Error", {false, false, false, true}},
        {"None", {false, false, false, false}},
    };
    // The order has to match the printed column of the table, because t indexes both.
    const LogType types[] = {LogType::Verbose, LogType::Info, LogType::Warning, LogType::Error};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // VelnoSettings::Initialize takes no engine argument, so it reads the assets of the engine
        // that is current, here this local one with its own Debugger.json.
        TestEngine local;
        local.GetAssets().Write(
            "resources/Velno Settings/Debugger.json",
            std::string(R"({"type": "VelnoDebuggerSettings", "LogLevel": ")") + c.level + "\"}");
        // The registry is static, so the module of the previous level is dropped before the new
        // file is read.
        VelnoSettings::ResetForTesting();
        VelnoSettings::Initialize();
        VelnoDebugger::Initialize();
        for (int t = 0; t < 4; ++t) {
            // Clearing before each message makes the line count belong to that message alone.
            log.Clear();
            VelnoDebugger::Log("Test", "message", types[t]);
            // At level "Warning", for example, t = 0 and 1 leave 0 lines, and t = 2 and 3 leave 1.
            EXPECT_EQ(log.GetLines().size(), c.printed[t] ? 1u : 0u) << "type " << t;
        }
    }
}

TEST_F(SettingsRegistryTest, LinesAreBrandedColouredAndOnTheInformationChannel) {
    std::vector<std::pair<LogChannel, std::string>> written;
    // A sink of its own is needed because the channel is checked as well as the text. It captures
    // a local vector by reference, so it has to be removed before the test returns.
    std::uint64_t sink = Log::AddSink(
        [&](LogChannel channel, const std::string& line) { written.emplace_back(channel, line); });
    VelnoDebugger::Log("Scene Manager", "The transition you're attempting to register is null.",
                       LogType::Error);
    VelnoDebugger::Log("SFX Player", "Careful.", LogType::Warning);
    VelnoDebugger::Log("Scene Manager", "The transition you're attempting to register is null.",
                       LogType::Info);
    VelnoDebugger::Log("Settings", std::string("Quiet."), LogType::Verbose);
    // Null category and null message are accepted and print as empty text, which gives the last
    // expected line with nothing between the bold tags.
    VelnoDebugger::Log(nullptr, nullptr, LogType::Info);
    Log::RemoveSink(sink);

    // Error is wrapped in red and Warning in yellow, while Info and Verbose carry no colour tag
    // around the message.
    const std::vector<std::string> expected = {
        "<color=#ff313f><b>Velno Kit</b></color> - <color=white><b>Scene Manager</b></color> - "
        "<color=red>The transition you're attempting to register is null.</color>",
        "<color=#ff313f><b>Velno Kit</b></color> - <color=white><b>SFX Player</b></color> - "
        "<color=yellow>Careful.</color>",
        "<color=#ff313f><b>Velno Kit</b></color> - <color=white><b>Scene Manager</b></color> - "
        "The transition you're attempting to register is null.",
        "<color=#ff313f><b>Velno Kit</b></color> - <color=white><b>Settings</b></color> - Quiet.",
        "<color=#ff313f><b>Velno Kit</b></color> - <color=white><b></b></color> - ",
    };
    // This must be an ASSERT, since the loop below indexes written by the size of expected.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(written[i].second, expected[i]);
        // Errors and warnings arrive on the Info channel too, so only the colour tells the kinds
        // apart.
        EXPECT_EQ(written[i].first, LogChannel::Info) << expected[i];
    }
}

TEST_F(SettingsRegistryTest, MissingDebuggerModuleIsReportedAndFiltersNothing) {
    // A module of another type keeps the registry from being empty, so the report concerns the
    // debugger's module alone.
    WriteModule("SFX", R"({"type": "SFXPlayerSettings"})");
    VelnoSettings::Initialize();
    VelnoDebugger::Initialize();
    EXPECT_FALSE(VelnoDebugger::settings);
    // Verbose is the first kind a level would hide, so its printing shows that no filter applies
    // without settings.
    VelnoDebugger::Log("Test", "still printed", LogType::Verbose);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{MissingLine("VelnoDebuggerSettings"),
                                        KitLine("Test", LogType::Verbose, "still printed")}));
}

TEST_F(SettingsRegistryTest, FirstModuleOfATypeWinsAndOtherAssetsAreSkippedSilently) {
    WriteModule("A Sounds", R"({"type": "SFXPlayerSettings", "VolumeScale": 0.5})");
    WriteModule("B Sounds", R"({"type": "SFXPlayerSettings", "VolumeScale": 0.25})");
    WriteModule("Cover", R"({"entity": {"name": "Cover"}})");
    WriteModule("Z/Progress", R"({"type": "ProgressManagerSettings", "LoopStartLevel": 3})");
    VelnoSettings::Initialize();

    EXPECT_TRUE(Lines().empty());
    // Both sound modules stay in the list and Z/Progress is found in a subfolder, which makes 3.
    // Cover has no module type and is left out without a line.
    ASSERT_EQ(VelnoSettings::GetModules().size(), 3u);
    auto* sfx = VelnoSettings::GetSettings<SFXPlayerSettings>();
    ASSERT_NE(sfx, nullptr);
    EXPECT_FLOAT_EQ(sfx->VolumeScale, 0.5f);
    // Asking for the base type matches the first module in the list, which is "A Sounds".
    EXPECT_EQ(VelnoSettings::GetSettings<SettingsModule>(), sfx);  // a subclass counts
    ASSERT_NE(VelnoSettings::GetSettings<ProgressManagerSettings>(), nullptr);
    EXPECT_EQ(VelnoSettings::GetSettings<ProgressManagerSettings>()->LoopStartLevel, 3);

    // The lookup itself reports the missing type: nothing had been printed up to this call.
    EXPECT_EQ(VelnoSettings::GetSettings<MusicPlayerSettings>(), nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::string>{MissingLine("MusicPlayerSettings")}));
}

// A module that does not load would leave its service silently off (progression: the game
// never leaves the splash), so the start is refused as for a broken scene.
TEST_F(SettingsRegistryTest, ABrokenModuleStopsTheStartNamingFileAndField) {
    // The cases cover a wrong JSON type, a number too large for a double, and an integer out of
    // range. Column 55 counts from 1 and is where 1e400 begins. The range 0..2 for two scenes
    // admits the value 2, one past the last index.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "ProgressManagerSettings", "Enabled": "yes"})",
         "field \"Enabled\": expected true or false, got a string"},
        {R"({"type": "ProgressManagerSettings", "LoopStartLevel": 1e400})",
         "parse error at line 1, column 55: the number 1e400 is out of range"},
        {R"({"type": "ProgressManagerSettings", "Level1IndexInBuild": -2147483648})",
         "field \"Level1IndexInBuild\": -2147483648 is outside 0..2 (the build list has 2 "
         "scenes)"},
    };
    for (const auto& [module, expected] : cases) {
        SCOPED_TRACE(module);
        TestEngine local;
        // Two valid scenes supply the "2 scenes" in the third message and leave the module as the
        // only reason for Boot to fail.
        local.WriteBuildList({"Splash", "Level1"});
        local.WriteScene("Splash", R"({"entities": []})");
        local.WriteScene("Level1", R"({"entities": []})");
        local.GetAssets().Write("resources/Velno Settings/Progress.json", module);
        ResetKit();
        std::string error;
        EXPECT_FALSE(local.Get().Boot(0, error));
        EXPECT_EQ(error, local.GetAssets().GetPath() +
                             "/resources/Velno Settings/Progress.json: " + expected);
    }
}

TEST_F(SettingsRegistryTest, ShippedModulesLoadWithTheDefaults) {
    namespace fs = std::filesystem;
    // The four parent_path calls go from the file to core, kit, tests and then the repository
    // root, so moving this file to another depth changes the count needed.
    const fs::path repo =
        fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    EngineOptions options;
    options.assetsDir = (repo / "assets").string();
    Engine shipped(options);
    VelnoSettings::Initialize();
    // The streamed front() is evaluated only when the check fails, and then Lines() has at least
    // one entry.
    EXPECT_TRUE(Lines().empty()) << Lines().front();
    EXPECT_EQ(VelnoSettings::GetModules().size(), 6u);

    auto* global = VelnoSettings::GetSettings<GlobalManagersSettings>();
    auto* progress = VelnoSettings::GetSettings<ProgressManagerSettings>();
    auto* scenes = VelnoSettings::GetSettings<SceneManagerSettings>();
    auto* sfx = VelnoSettings::GetSettings<SFXPlayerSettings>();
    auto* music = VelnoSettings::GetSettings<MusicPlayerSettings>();
    auto* debugger = VelnoSettings::GetSettings<VelnoDebuggerSettings>();
    // The pointers are dereferenced below, so a missing module has to end the test here.
    ASSERT_TRUE(global && progress && scenes && sfx && music && debugger);
    EXPECT_TRUE(Lines().empty());

    // The game switches the managers group on: its analytics reporter must run in every scene.
    EXPECT_TRUE(global->Enabled);
    // A default-constructed object is the reference, so changing a default in the code without the
    // shipped JSON, or the reverse, fails here.
    const ProgressManagerSettings p;
    EXPECT_EQ(progress->Enabled, p.Enabled);
    EXPECT_EQ(progress->Level1IndexInBuild, p.Level1IndexInBuild);
    EXPECT_EQ(progress->LoopLevels, p.LoopLevels);
    EXPECT_EQ(progress->ChangeLoopStartLevel, p.ChangeLoopStartLevel);
    EXPECT_EQ(progress->LoopStartLevel, p.LoopStartLevel);
    // The splash's initialisation waiter loads the first level once the SDKs are ready.
    EXPECT_FALSE(progress->AutoLoadAtSplash);
    EXPECT_EQ(progress->IncreaseAtWinScreen, p.IncreaseAtWinScreen);
    // The shipped scene manager registers the show/hide transition at start-up.
    ASSERT_TRUE(scenes->DefaultTransition);
    EXPECT_EQ(scenes->DefaultTransition->GetPath(), "templates/SceneTransition");
    EXPECT_TRUE(sfx->Enabled);
    EXPECT_FLOAT_EQ(sfx->VolumeScale, 1);
    EXPECT_FALSE(sfx->MutedByDefault);
    EXPECT_TRUE(music->Enabled);
    EXPECT_EQ(music->DefaultTrackCenterScene, -1);
    EXPECT_EQ(music->DefaultTackPlayPointAroundScene, MusicPlayerSettings::PlayPoint::At);
    EXPECT_FLOAT_EQ(music->DefaultTrackStartVolume, 1);
    EXPECT_FLOAT_EQ(music->DefaultTrackFadeInDuration, 0);
    EXPECT_FLOAT_EQ(music->VolumeScale, 1);
    EXPECT_FALSE(music->MutedByDefault);
    EXPECT_EQ(debugger->LogLevel, VelnoDebugger::LogLevel::Verbose);
}

}  // namespace
}  // namespace nw::test
