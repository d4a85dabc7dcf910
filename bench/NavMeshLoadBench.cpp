// Cost of getting a level's navigation mesh: baking it from the level's boxes (a square
// floor of the given side with a wall every 6 m along both axes) and reading it back from
// the mesh cache in the data folder when the geometry is unchanged.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"

namespace {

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

std::string CacheFolder() {
    return (std::filesystem::temp_directory_path() /
            ("nw-navmesh-bench-" + std::to_string(getpid())))
        .string();
}

void BM_NavMeshBake(benchmark::State& state) {
    const nw::NavMeshBuildInput input = Floor(static_cast<float>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        auto mesh = nw::NavMesh::Bake(input, nw::NavMeshSettings{}, &error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_NavMeshBake)->Arg(60)->Arg(180)->Unit(benchmark::kMillisecond);

void BM_NavMeshWarmCache(benchmark::State& state) {
    const nw::NavMeshBuildInput input = Floor(static_cast<float>(state.range(0)));
    const std::string folder = CacheFolder();
    const nw::NavMeshCache cache(folder);
    std::string error;
    if (!cache.BakeOrLoad(input, nw::NavMeshSettings{}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        auto mesh = cache.BakeOrLoad(input, nw::NavMeshSettings{}, &error);
        benchmark::DoNotOptimize(mesh);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NavMeshWarmCache)->Arg(60)->Arg(180)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
