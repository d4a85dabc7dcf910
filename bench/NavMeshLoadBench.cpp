// Cost of getting a level's navigation mesh: baking it from the level's boxes (a square floor
// of the given side with a wall every 6 m along both axes) and reading it back from the mesh
// cache in the data folder when the geometry is unchanged.
//
// Every iteration also bakes the baseline: the same floor at a 0.1 m cell as one tile, as the
// levels were baked before coarse cells and tiles. The shipped levels' agent (radius 0.4 m,
// height 1.8 m, climb 0.3 m) bakes at its own cell, half its radius; the second argument is
// the tile size in cells (0: one tile). Counters: new_ms, old_ms and vs_old = new / old.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"

namespace {

using Clock = std::chrono::steady_clock;

nw::NavMeshBuildInput Floor(float side) {
    nw::NavMeshBuildInput input;
    const nw::Quaternion identity(1, 0, 0, 0);
    const float half = side * 0.5f;
    input.AddBox({0, -0.1f, 0}, {half, 0.1f, half}, identity, nw::NavSurface::Walkable);
    for (float x = -half + 3; x < half - 3; x += 6) {
        for (float z = -half + 3; z < half - 3; z += 6) {
            input.AddBox({x, 1, z}, {1.5f, 1, 0.2f}, identity, nw::NavSurface::Obstacle);
        }
    }
    return input;
}

nw::NavMeshSettings LevelAgent() {
    nw::NavMeshSettings settings;
    settings.agentRadius = 0.4f;
    settings.agentHeight = 1.8f;
    settings.maxClimb = 0.3f;
    return settings;
}

nw::NavMeshSettings OldSettings() {
    nw::NavMeshSettings settings = LevelAgent();
    settings.cellSize = 0.1f;
    settings.tileSize = 0;
    return settings;
}

nw::NavMeshSettings NewSettings(int tileSize) {
    nw::NavMeshSettings settings = LevelAgent();
    settings.cellSize = nw::NavMeshSettings::CellSizeFor(settings.agentRadius);
    settings.tileSize = tileSize;
    return settings;
}

std::string CacheFolder() {
    return (std::filesystem::temp_directory_path() /
            ("nw-navmesh-bench-" + std::to_string(getpid())))
        .string();
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void SetCounters(benchmark::State& state, double seconds, double oldSeconds, int polygons) {
    const auto n = static_cast<double>(state.iterations());
    state.counters["new_ms"] = seconds / n * 1e3;
    state.counters["old_ms"] = oldSeconds / n * 1e3;
    state.counters["vs_old"] = seconds / oldSeconds;
    state.counters["polygons"] = polygons;
}

void BM_NavMeshBake(benchmark::State& state) {
    const nw::NavMeshBuildInput input = Floor(static_cast<float>(state.range(0)));
    const nw::NavMeshSettings settings = NewSettings(static_cast<int>(state.range(1)));
    double seconds = 0, oldSeconds = 0;
    int polygons = 0;
    for (auto _ : state) {
        std::string error;
        auto start = Clock::now();
        auto mesh = nw::NavMesh::Bake(input, settings, &error);
        seconds += Seconds(start);
        start = Clock::now();
        auto old = nw::NavMesh::Bake(input, OldSettings(), &error);
        oldSeconds += Seconds(start);
        if (!mesh || !old) {
            state.SkipWithError(error.c_str());
            return;
        }
        polygons = mesh->GetPolygonCount();
    }
    SetCounters(state, seconds, oldSeconds, polygons);
}
BENCHMARK(BM_NavMeshBake)->ArgsProduct({{60}, {0, 128, 256, 512}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavMeshBake)
    ->ArgsProduct({{180}, {0, 128, 256, 512}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// new_ms reads the mesh back from the cache; old_ms bakes the baseline.
void BM_NavMeshWarmCache(benchmark::State& state) {
    const nw::NavMeshBuildInput input = Floor(static_cast<float>(state.range(0)));
    const nw::NavMeshSettings settings = NewSettings(static_cast<int>(state.range(1)));
    const std::string folder = CacheFolder();
    const nw::NavMeshCache cache(folder);
    std::string error;
    if (!cache.BakeOrLoad(input, settings, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double seconds = 0, oldSeconds = 0;
    int polygons = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        auto mesh = cache.BakeOrLoad(input, settings, &error);
        seconds += Seconds(start);
        start = Clock::now();
        auto old = nw::NavMesh::Bake(input, OldSettings(), &error);
        oldSeconds += Seconds(start);
        if (!mesh || !old) {
            state.SkipWithError(error.c_str());
            break;
        }
        polygons = mesh->GetPolygonCount();
    }
    SetCounters(state, seconds, oldSeconds, polygons);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NavMeshWarmCache)->Args({60, 256})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavMeshWarmCache)->Args({180, 256})->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
