// Cost of the two call paths the kit leans on every frame: frame routines (10,000 routines that
// each wait one frame and end, started and run to completion; and 10,000 routines that wait
// a frame over and over, resumed in steady state) and a GameEvent with 1,000
// listeners. Each is reported beside a plain-call baseline measured in the same run (10,000
// calls through a vector of function pointers; 1,000 direct calls); the counter vs_baseline is
// the subject's time over the baseline's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"

namespace {

constexpr int RoutineCount = 10000;
constexpr int ListenerCount = 1000;

int g_sink = 0;

[[gnu::noinline]] void Touch() {
    benchmark::DoNotOptimize(++g_sink);
}

class Host : public nw::Component {
public:
    nw::Routine OneFrame() {
        ++started;
        co_await nw::NextFrame{};
        ++ended;
    }
    nw::Routine EveryFrame() {
        for (;;) {
            ++resumes;
            co_await nw::NextFrame{};
        }
    }
    int started = 0;
    int ended = 0;
    int resumes = 0;
};

// An engine over an empty scene with one host component.
struct BenchEngine {
    BenchEngine() {
        nw::EngineOptions options;
        options.assetsDir = std::filesystem::temp_directory_path().string();
        engine = std::make_unique<nw::Engine>(options);
        host = nw::Entity::Create("host").AddComponent<Host>();
        engine->RunFrame();
    }
    std::unique_ptr<nw::Engine> engine;
    Host* host = nullptr;
};

using Clock = std::chrono::steady_clock;

double Nanos(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// Baselines: timed inside each subject benchmark too, so every ratio compares one run.
double FunctionPointerCalls(const std::vector<void (*)()>& calls) {
    const auto start = Clock::now();
    for (void (*call)() : calls) call();
    return Nanos(Clock::now() - start);
}

double DirectCalls() {
    const auto start = Clock::now();
    for (int i = 0; i < ListenerCount; ++i) Touch();
    return Nanos(Clock::now() - start);
}

void BM_Baseline_FunctionPointers10k(benchmark::State& state) {
    std::vector<void (*)()> calls(RoutineCount, &Touch);
    for (auto _ : state) {
        for (void (*call)() : calls) call();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_FunctionPointers10k)->Unit(benchmark::kMicrosecond);

void BM_FrameRoutines10k(benchmark::State& state) {
    BenchEngine bench;
    nw::RoutineScheduler& routines = bench.engine->GetRoutines();
    std::vector<void (*)()> calls(RoutineCount, &Touch);
    double subjectNanos = 0;
    double baselineNanos = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < RoutineCount; ++i) bench.host->StartRoutine(bench.host->OneFrame());
        while (routines.GetRunningCount() > 0) {
            bench.engine->RunFrame();
            ++frames;
        }
        const double elapsed = Nanos(Clock::now() - start);
        subjectNanos += elapsed;
        baselineNanos += FunctionPointerCalls(calls);
        state.SetIterationTime(elapsed * 1e-9);
    }
    if (bench.host->ended != bench.host->started) state.SkipWithError("routines did not all end");
    state.counters["vs_baseline"] = baselineNanos > 0 ? subjectNanos / baselineNanos : 0;
    state.counters["baseline_us"] =
        benchmark::Counter(baselineNanos * 1e-3, benchmark::Counter::kAvgIterations);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameRoutines10k)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameRoutines10kSteadyResume(benchmark::State& state) {
    BenchEngine bench;
    for (int i = 0; i < RoutineCount; ++i) bench.host->StartRoutine(bench.host->EveryFrame());
    bench.engine->RunFrame();
    std::vector<void (*)()> calls(RoutineCount, &Touch);
    double subjectNanos = 0;
    double baselineNanos = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.engine->RunFrame();
        const double elapsed = Nanos(Clock::now() - start);
        subjectNanos += elapsed;
        baselineNanos += FunctionPointerCalls(calls);
        state.SetIterationTime(elapsed * 1e-9);
    }
    if (bench.host->resumes < RoutineCount) state.SkipWithError("routines were not resumed");
    state.counters["vs_baseline"] = baselineNanos > 0 ? subjectNanos / baselineNanos : 0;
    state.counters["baseline_us"] =
        benchmark::Counter(baselineNanos * 1e-3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameRoutines10kSteadyResume)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Baseline_DirectCalls1k(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < ListenerCount; ++i) Touch();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_DirectCalls1k)->Unit(benchmark::kMicrosecond);

void BM_GameEvent1kListeners(benchmark::State& state) {
    BenchEngine bench;
    nw::GameEvent event;
    // Listeners with an owner, as components add them: each call checks the owner is alive.
    for (int i = 0; i < ListenerCount; ++i) event.AddListener(bench.host, [] { Touch(); });
    double subjectNanos = 0;
    double baselineNanos = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        event.Invoke();
        const double elapsed = Nanos(Clock::now() - start);
        subjectNanos += elapsed;
        baselineNanos += DirectCalls();
        state.SetIterationTime(elapsed * 1e-9);
    }
    state.counters["vs_baseline"] = baselineNanos > 0 ? subjectNanos / baselineNanos : 0;
    state.counters["baseline_us"] =
        benchmark::Counter(baselineNanos * 1e-3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameEvent1kListeners)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
