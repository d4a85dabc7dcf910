// Simulated seconds per wall second of Levels 1, 3 and 10 played headless in this process,
// frames only: the level is booted as `nightwire --level N` boots it (the splash, then the
// level), and once the level's scene is active 61 s of game time are timed, frame by frame.
// x_real_time is game time over wall time and vs_target that over the 2,000 times real time
// aimed for; the whole-process figure (start-up and loading included) is ProcessRunBench's.
// Run by hand in a release build.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "app/RunOptions.h"
#include "app/Subsystems.h"
#include "game/shell/PlayPause.h"
#include "game/shell/TitleOverlay.h"
#include "kit/core/ProgressManager.h"
#include "platform/base/Log.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace {

constexpr double kGameSeconds = 61;
constexpr int kFramesPerSecond = 60;  // the headless loop's fixed frame time
constexpr double kTarget = 2000;

void BM_LevelFramesRealTime(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    nw::Log::SetConsoleEnabled(std::getenv("NW_BENCH_LOG") != nullptr);
    nw::RegisterAllTypes();
    nw::RegisterAllStartupServices();
    double wall = 0;
    for (auto _ : state) {
        auto prefs = nw::PrefsStore::Open(":memory:");
        nw::Prefs::SetCurrent(prefs.get());
        nw::Prefs::SetInt(nw::ProgressManager::LevelNumberKey, level);
        nw::Application::Reset();
        nw::TitleOverlay::SetShowAtStart(false);
        nw::PlayPause::Reset();
        const nw::RunOptions run;
        nw::Screen::SetSize(run.screenWidth, run.screenHeight);
        nw::EngineOptions options;
        options.assetsDir = NW_SOURCE_ASSETS_DIR;
        options.seed = 1;
        std::string error;
        {
            nw::Engine engine(options);
            if (!nw::InstallSubsystems(engine, run, error) || !engine.Boot(0, error)) {
                state.SkipWithError(error.c_str());
                nw::Prefs::SetCurrent(nullptr);
                return;
            }
            // The splash hands over to the level within a few seconds.
            for (int i = 0; i < 30 * kFramesPerSecond; ++i) {
                if (engine.GetActiveScene().GetBuildIndex() == level) break;
                engine.RunFrame();
            }
            if (engine.GetActiveScene().GetBuildIndex() != level) {
                state.SkipWithError("the level did not start");
                nw::Prefs::SetCurrent(nullptr);
                return;
            }
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < static_cast<int>(kGameSeconds) * kFramesPerSecond; ++i) {
                engine.RunFrame();
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            wall += seconds;
            state.SetIterationTime(seconds);
        }
        nw::Prefs::SetCurrent(nullptr);
    }
    const double perSecond = kGameSeconds * static_cast<double>(state.iterations()) / wall;
    state.counters["x_real_time"] = perSecond;
    state.counters["vs_target"] = perSecond / kTarget;
}
BENCHMARK(BM_LevelFramesRealTime)
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
