// Cost of stepping 1,000 concurrent tweens for one frame: float tweens read by a listener,
// and move tweens writing a transform each. The same engine's frame before the tweens start is
// timed in the same run as the baseline; per_tween_ns is the difference divided by the tween
// count, and vs_baseline the tweened frame's time over the bare frame's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "kit/motion/KitMotionTypes.h"
#include "kit/motion/ZTweener.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"

namespace {

constexpr int TweenCount = 1000;
// Long enough that no tween ends while the benchmark runs.
constexpr float Forever = 1e6f;

using Clock = std::chrono::steady_clock;

double Nanos(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

std::unique_ptr<nw::Engine> MakeEngine() {
    nw::EngineOptions options;
    options.assetsDir = std::filesystem::temp_directory_path().string();
    auto engine = std::make_unique<nw::Engine>(options);
    nw::RegisterKitMotionTypes();
    nw::ZTweener::ResetForTesting();
    nw::ZTweener::Initialize();
    return engine;
}

double TimeFrame(nw::Engine& engine) {
    const auto start = Clock::now();
    engine.RunFrame();
    return Nanos(Clock::now() - start);
}

// Average time of a frame of engine over count frames.
double AverageFrame(nw::Engine& engine, int count) {
    double total = 0;
    for (int i = 0; i < count; ++i) total += TimeFrame(engine);
    return total / count;
}

// Times frames of engine (now running the tweens) and reports against bareFrameNanos.
void RunTweenedFrames(benchmark::State& state, nw::Engine& engine, double bareFrameNanos) {
    double subjectNanos = 0;
    for (auto _ : state) {
        const double elapsed = TimeFrame(engine);
        subjectNanos += elapsed;
        state.SetIterationTime(elapsed * 1e-9);
    }
    const double n = static_cast<double>(state.iterations());
    const double frame = n > 0 ? subjectNanos / n : 0;
    state.counters["per_tween_ns"] = (frame - bareFrameNanos) / TweenCount;
    state.counters["vs_baseline"] = bareFrameNanos > 0 ? frame / bareFrameNanos : 0;
    state.counters["bare_frame_us"] = bareFrameNanos * 1e-3;
}

void BM_FloatTweens1k(benchmark::State& state) {
    auto engine = MakeEngine();
    const double bare = AverageFrame(*engine, 1000);
    float sink = 0;
    std::vector<std::shared_ptr<nw::ZTweenFloat>> tweens;
    for (int i = 0; i < TweenCount; ++i) {
        auto tween = nw::ZTweener::FloatChange(0, 1, Forever);
        nw::ZTweenFloat* raw = tween.get();
        tween->SetOnUpdated([&sink, raw] { sink += raw->CurValue; });
        tweens.push_back(tween);
    }
    engine->RunFrame();  // past the first end of frame: every tween is stepping
    RunTweenedFrames(state, *engine, bare);
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FloatTweens1k)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MoveTweens1k(benchmark::State& state) {
    auto engine = MakeEngine();
    std::vector<nw::Transform*> movers;
    for (int i = 0; i < TweenCount; ++i)
        movers.push_back(&nw::Entity::Create("Mover").GetTransform());
    // The bare frame already holds the entities, so only the tweens differ.
    const double bare = AverageFrame(*engine, 1000);
    for (int i = 0; i < TweenCount; ++i) {
        nw::Transform& t = *movers[i];
        nw::ZTweener::Move(t, nw::Vector3(static_cast<float>(i), 1, 0), Forever);
    }
    engine->RunFrame();
    RunTweenedFrames(state, *engine, bare);
}
BENCHMARK(BM_MoveTweens1k)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
