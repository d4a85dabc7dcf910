#pragma once
// Fixture of the audio kit tests: a fresh engine with headless audio over a temporary assets
// folder holding silent WAV clips and the settings modules a test writes, an in-memory
// preference store, the kit start-up registered, its statics reset and the log captured.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/audio/KitAudioStartup.h"
#include "kit/audio/MusicPlayer.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/core/GlobalManagers.h"
#include "kit/core/KitCoreStartup.h"
#include "kit/core/ProgressManager.h"
#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSceneManager.h"
#include "kit/core/VelnoSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/WavFileWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Startup.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/TestEngine.h"

namespace nw::test {

class KitAudioFixture : public ::testing::Test {
protected:
    using LogType = VelnoDebugger::LogType;

    KitAudioFixture() : prefs_(PrefsStore::Open(":memory:")) {
        ResetKit();
        Startup::Clear();
        Prefs::SetCurrent(prefs_.get());
        audio = &InstallAudio(engine.Get(), std::make_unique<HeadlessAudioDevice>());
        RegisterKitCoreStartup();
        RegisterKitAudioStartup();
        WriteClip("audio/shot", 0.5f);
        WriteClip("audio/long", 2.0f);
        WriteClip("audio/theme", 4.0f);
        WriteClip("audio/jingle", 1.0f);
    }
    ~KitAudioFixture() override {
        Trace::Close();
        ResetKit();
        Startup::Clear();
        Prefs::SetCurrent(nullptr);
        Time::SetTimeScale(1);
    }

    static void ResetKit() {
        VelnoSettings::ResetForTesting();
        VelnoDebugger::ResetForTesting();
        GlobalManagers::ResetForTesting();
        ProgressManager::ResetForTesting();
        VelnoSceneManager::ResetForTesting();
        SFXPlayer::ResetForTesting();
        MusicPlayer::ResetForTesting();
    }

    // Writes a silent mono WAV of the given length under assets/resources/<path>.wav.
    void WriteClip(const std::string& path, float seconds) { WriteClip(engine, path, seconds); }
    static void WriteClip(TestEngine& target, const std::string& path, float seconds) {
        const std::filesystem::path file =
            std::filesystem::path(target.GetAssets().GetPath()) / "resources" / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        constexpr int kRate = 8000;
        std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * kRate)));
        WavFileWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(file.string(), 1, kRate, &error)) << error;
        writer.Write(samples.data(), samples.size());
        ASSERT_TRUE(writer.Close());
    }
    // A new run of the game over the same preference store: a fresh engine with headless
    // audio and the fixture's clips, current until it is destroyed, with the kit reset.
    std::unique_ptr<TestEngine> NewRun() {
        auto run = std::make_unique<TestEngine>();
        InstallAudio(run->Get(), std::make_unique<HeadlessAudioDevice>());
        WriteClip(*run, "audio/shot", 0.5f);
        WriteClip(*run, "audio/long", 2.0f);
        WriteClip(*run, "audio/theme", 4.0f);
        WriteClip(*run, "audio/jingle", 1.0f);
        ResetKit();
        return run;
    }
    // A clip written by the fixture ("shot" 0.5 s, "long" 2 s, "theme" 4 s, "jingle" 1 s).
    AudioClip* Clip(const std::string& name) {
        AudioClip* clip = Resources::Get().Load<AudioClip>("audio/" + name);
        EXPECT_NE(clip, nullptr) << Resources::Get().GetLastError();
        return clip;
    }
    // Writes a settings module asset under "Velno Settings".
    void WriteModule(const std::string& file, const std::string& json) {
        engine.GetAssets().Write("resources/Velno Settings/" + file + ".json", json);
    }
    // Loads the modules and sets up both players, as start-up phase two does.
    void StartPlayers() {
        VelnoSettings::Initialize();
        SFXPlayer::Initialize();
        MusicPlayer::Initialize();
    }
    // Writes the build list and an empty scene file for each name into target, then boots it
    // at scene 0 (both start-up phases run).
    static void BootWithScenes(TestEngine& target, const std::vector<std::string>& names) {
        target.WriteBuildList(names);
        for (const std::string& n : names) target.WriteScene(n, R"({"entities": []})");
        std::string error;
        ASSERT_TRUE(target.Get().Boot(0, error)) << error;
    }
    // Frames of the test engine (1/60 s each) covering seconds of game time at scale 1.
    void RunSeconds(float seconds) {
        engine.RunFrames(static_cast<int>(std::lround(seconds * 60)));
    }

    // The kit's line for a message, as VelnoDebugger writes it.
    static std::string KitLine(const std::string& logger, LogType type, const std::string& msg) {
        const std::string open = type == LogType::Error     ? "<color=red>"
                                 : type == LogType::Warning ? "<color=yellow>"
                                                            : "";
        return "<color=#ff313f><b>Velno Kit</b></color> - <color=white><b>" + logger +
               "</b></color> - " + open + msg + (open.empty() ? "" : "</color>");
    }
    // The captured lines written by one of the kit's loggers, in order.
    std::vector<std::string> LinesOf(const std::string& logger) const {
        std::vector<std::string> out;
        for (const std::string& line : log.GetLines()) {
            if (line.find("<b>" + logger + "</b>") != std::string::npos) out.push_back(line);
        }
        return out;
    }
    // Lines of the trace file written between OpenTrace and ReadTrace.
    void OpenTrace() { ASSERT_TRUE(Trace::Open(tracePath_)); }
    std::vector<std::string> ReadTrace() {
        Trace::Close();
        std::ifstream in(tracePath_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    LogCapture log;
    std::unique_ptr<PrefsStore> prefs_;
    TestEngine engine;
    AudioSubsystem* audio = nullptr;

private:
    TempDir traceDir_;
    std::string tracePath_ = traceDir_.GetPath() + "/trace.jsonl";
};

}  // namespace nw::test
