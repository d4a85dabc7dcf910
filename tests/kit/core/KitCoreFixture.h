#pragma once
// Fixture of the kit foundation tests: a fresh engine over a temporary assets folder, an
// in-memory preference store, the kit's start-up registered and its statics reset, and the
// log captured.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/core/GlobalManagers.h"
#include "kit/core/KitCoreStartup.h"
#include "kit/core/ProgressManager.h"
#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSceneManager.h"
#include "kit/core/VelnoSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Startup.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/TestEngine.h"

namespace nw::test {

class KitCoreFixture : public ::testing::Test {
protected:
    KitCoreFixture() : prefs_(PrefsStore::Open(":memory:")) {
        ResetKit();
        Startup::Clear();
        RegisterKitCoreStartup();
        Prefs::SetCurrent(prefs_.get());
    }
    ~KitCoreFixture() override {
        ResetKit();
        Startup::Clear();
        Prefs::SetCurrent(nullptr);
    }

    static void ResetKit() {
        VelnoSettings::ResetForTesting();
        VelnoDebugger::ResetForTesting();
        GlobalManagers::ResetForTesting();
        ProgressManager::ResetForTesting();
        VelnoSceneManager::ResetForTesting();
    }

    // Writes a settings module asset under "Velno Settings".
    void WriteModule(const std::string& file, const std::string& json) {
        engine.GetAssets().Write("resources/Velno Settings/" + file + ".json", json);
    }
    // Writes the build list and an empty scene file for each name.
    void WriteScenes(const std::vector<std::string>& names) {
        engine.WriteBuildList(names);
        for (const std::string& n : names) engine.WriteScene(n, R"({"entities": []})");
    }
    // Reads the build list without booting (for services initialised by hand).
    void LoadBuildList() {
        std::string error;
        ASSERT_TRUE(
            engine.Get().GetSceneManager().LoadBuildList(engine.GetAssets().GetPath(), error))
            << error;
    }
    // Runs both start-up phases and loads the scene at firstScene.
    void Boot(int firstScene = 0) {
        std::string error;
        ASSERT_TRUE(engine.Get().Boot(firstScene, error)) << error;
    }
    // The kit's line for a message, as VelnoDebugger writes it.
    static std::string KitLine(const std::string& logger, VelnoDebugger::LogType type,
                               const std::string& msg) {
        std::string open = type == VelnoDebugger::LogType::Error     ? "<color=red>"
                           : type == VelnoDebugger::LogType::Warning ? "<color=yellow>"
                                                                     : "";
        return "<color=#ff313f><b>Velno Kit</b></color> - <color=white><b>" + logger +
               "</b></color> - " + open + msg + (open.empty() ? "" : "</color>");
    }
    static std::string MissingLine(const std::string& typeName) {
        return KitLine("Settings", VelnoDebugger::LogType::Error,
                       "Couldn't find the settings object you're looking for (" + typeName + ")");
    }
    const std::vector<std::string>& Lines() const { return log.GetLines(); }

    LogCapture log;
    std::unique_ptr<PrefsStore> prefs_;
    TestEngine engine;
};

}  // namespace nw::test
