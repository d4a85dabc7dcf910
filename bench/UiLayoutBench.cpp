// Cost of the UI's per-frame layout pass over a HUD-like tree: one screen canvas holding 8
// panels, each with 8 rows of 4 rects nested 4 deep (1,096 rects), none of which changes
// between frames. Reported per rect, beside the cost of one plain call through a function
// pointer per rect measured in the same iteration.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISubsystem.h"
#include "platform/ui/UiTypes.h"

namespace {

int g_sink = 0;

// Kept out of line so that each baseline iteration pays for a real call; the counter passed to
// DoNotOptimize keeps the body from being removed.
[[gnu::noinline]] void Touch() {
    benchmark::DoNotOptimize(++g_sink);
}

using Clock = std::chrono::steady_clock;

double Nanos(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// Creates width siblings under parent and returns how many rects it added, descendants included.
// The recursion passes a width of 1, so only the first level fans out and each sibling heads a
// single-child chain: depth 4 and width 4 give 4 chains of 4, 16 rects.
int AddRects(nw::Entity& parent, int depth, int width) {
    int count = 0;
    for (int i = 0; i < width; ++i) {
        nw::Entity& e = nw::Entity::Create("r" + std::to_string(i), &parent);
        auto* r = e.AddComponent<nw::UIRect>();
        r->SetSizeDelta({40, 20});
        r->SetAnchoredPosition({10.0f * static_cast<float>(i), 5});
        ++count;
        if (depth > 1) count += AddRects(e, depth - 1, 1);
    }
    return count;
}

void BM_UiLayoutPass(benchmark::State& state) {
    nw::EngineOptions options;
    options.assetsDir = std::filesystem::temp_directory_path().string();
    nw::Engine engine(options);
    nw::Screen::SetSize(1080, 1920);
    nw::RegisterUiTypes();
    auto& ui = engine.AddSubsystem(std::make_unique<nw::UISubsystem>());
    nw::Entity& canvas = nw::Entity::Create("Canvas");
    canvas.AddComponent<nw::Canvas>();
    int rects = 0;
    for (int p = 0; p < 8; ++p) {
        nw::Entity& panel = nw::Entity::Create("Panel" + std::to_string(p), &canvas);
        panel.AddComponent<nw::UIRect>()->SetSizeDelta({500, 400});
        ++rects;
        for (int row = 0; row < 8; ++row) {
            nw::Entity& r = nw::Entity::Create("Row" + std::to_string(row), &panel);
            r.AddComponent<nw::UIRect>()->SetSizeDelta({480, 40});
            ++rects;
            // A row thus counts 1 + 16 = 17 rects, a panel 1 + 8 * 17 = 137, and the 8 panels
            // 1,096; the canvas entity is not counted.
            rects += AddRects(r, 4, 4);
        }
    }
    // A full frame runs before the loop, so its work on the newly created tree stays out of the
    // timings.
    engine.RunFrame();
    std::vector<void (*)()> calls(static_cast<std::size_t>(rects), &Touch);
    double subject = 0;
    double baseline = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ui.RefreshLayout();
        // Read before the baseline loop starts, so the reported time covers RefreshLayout alone.
        const double elapsed = Nanos(Clock::now() - start);
        subject += elapsed;
        const auto baseStart = Clock::now();
        for (void (*call)() : calls) call();
        baseline += Nanos(Clock::now() - baseStart);
        // Manual time is given in seconds, hence the factor from nanoseconds.
        state.SetIterationTime(elapsed * 1e-9);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rects"] = rects;
    state.counters["ns_per_rect"] = subject / n / rects;
    // Both sums cover the same iterations, so their ratio needs no division by n.
    state.counters["vs_baseline"] = baseline > 0 ? subject / baseline : 0;
}
BENCHMARK(BM_UiLayoutPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
