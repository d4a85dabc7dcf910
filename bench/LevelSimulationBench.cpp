// How fast the headless simulation plays a typical level (Level 3: two patrolling guards,
// walls, the HUD and screens; no rendering), in simulated seconds per wall second, against the
// level checker's target of 2,000 times real time; and how many candidate runs a second the
// level checker's solver plays on it. Run by hand in a release build.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/core/SceneManager.h"
#include "tools/levelcheck/CheckSession.h"
#include "tools/levelcheck/LevelSolver.h"

namespace {

constexpr double kTargetTimesRealTime = 2000.0;

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string scratch =
        (std::filesystem::temp_directory_path() / "nightwire-bench-levelcheck").string();
    std::filesystem::create_directories(scratch);
    nw::CheckSession::PrepareProcess(scratch);
}

int BuildIndex(const std::string& name) {
    nw::SceneManager scenes;
    std::string error;
    if (!scenes.LoadBuildList(NW_SOURCE_ASSETS_DIR, error)) return -1;
    return scenes.GetBuildIndex(name);
}

// One iteration is one simulated second (60 frames) of the level left to itself; the
// splash scene (a camera and nothing else) is the baseline of what a frame costs at least.
void PlaySeconds(benchmark::State& state, const std::string& scene) {
    Prepare();
    nw::CheckSession session(NW_SOURCE_ASSETS_DIR, BuildIndex(scene));
    std::string error;
    if (!session.Boot(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) session.RunFrame();  // starts, first paths
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) session.RunFrame();
    }
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_target"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / kTargetTimesRealTime,
                           benchmark::Counter::kIsRate);
}

void BM_SplashSecond(benchmark::State& state) {
    PlaySeconds(state, "Splash");
}
BENCHMARK(BM_SplashSecond)->Unit(benchmark::kMillisecond);

void BM_Level3Second(benchmark::State& state) {
    PlaySeconds(state, "Level3");
}
BENCHMARK(BM_Level3Second)->Unit(benchmark::kMillisecond);

// One iteration is a whole proof of a level, from the straight holds to the winning run.
void SolveLevel(benchmark::State& state, const std::string& scene) {
    Prepare();
    const int index = BuildIndex(scene);
    double candidates = 0, simulated = 0;
    for (auto _ : state) {
        nw::LevelSolver solver(NW_SOURCE_ASSETS_DIR, index, 600.0, 60.0);
        const nw::SolveResult result = solver.Solve();
        candidates += result.candidates;
        simulated += result.simulatedSeconds;
        if (result.verdict != nw::SolveResult::Verdict::Won) state.SkipWithError("not proven");
    }
    state.counters["candidates_per_s"] =
        benchmark::Counter(candidates, benchmark::Counter::kIsRate);
    state.counters["simulated_s_per_s"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

void BM_SolveLevel3(benchmark::State& state) {
    SolveLevel(state, "Level3");
}
BENCHMARK(BM_SolveLevel3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SolveLevel10(benchmark::State& state) {
    SolveLevel(state, "Level10");
}
BENCHMARK(BM_SolveLevel10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
