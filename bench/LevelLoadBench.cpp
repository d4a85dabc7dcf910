// Cost of loading level data as the entity tree gets deeper: a chain of D nested entities
// against a baseline of D entities side by side at the root, both loaded in the same run. The
// counter vs_baseline is the chain's time over the baseline's; it stays near 1 while loading
// is linear in the depth (up to the loader's depth limit of 64).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace {

std::string Chain(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "E", "position": [0, 1, 0], "children": [)";
        close += "]}";
    }
    return R"({"entities": [)" + open + close + "]}";
}

std::string Flat(int count) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        items += std::string(i ? ", " : "") + R"({"name": "E", "position": [0, 1, 0]})";
    }
    return R"({"entities": [)" + items + "]}";
}

std::unique_ptr<nw::Engine> MakeEngine() {
    nw::EngineOptions options;
    options.assetsDir = std::filesystem::temp_directory_path().string();
    return std::make_unique<nw::Engine>(options);
}

double SecondsPerLoad(nw::Engine& engine, const std::string& text, int loads) {
    std::string error;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < loads; ++i) {
        if (!engine.LoadSceneFromText(text, "bench.json", error)) std::fputs(error.c_str(), stderr);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / loads;
}

void BM_LoadEntityChain(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    const std::string chain = Chain(depth);
    const std::string flat = Flat(depth);
    double chainSeconds = 0, flatSeconds = 0;
    for (auto _ : state) {
        chainSeconds += SecondsPerLoad(*engine, chain, 20);
        flatSeconds += SecondsPerLoad(*engine, flat, 20);
    }
    state.counters["vs_baseline"] = chainSeconds / flatSeconds;
    state.counters["chain_us"] = chainSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["flat_us"] = flatSeconds / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_LoadEntityChain)->Arg(8)->Arg(16)->Arg(32)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
