// Cost of loading levels.
//
// BM_LoadEntityChain: level data as the entity tree gets deeper, a chain of D nested entities
// against a baseline of D entities side by side at the root, both loaded in the same run. The
// counter vs_baseline is the chain's time over the baseline's; it stays near 1 while loading
// is linear in the depth (up to the loader's depth limit of 64).
//
// BM_LoadShippedLevel (argument: level number) and BM_LoadFloorLevel (argument: floor side in
// metres, a wall every 6 m both ways, a player, its camera, the HUD and five guards): one
// whole scene load with the app's subsystems, three ways in every iteration. cold_ms bakes
// the navigation mesh and stores it in an empty mesh cache; warm_ms reads it back from the
// cache; old_ms is the baseline, baked with a 0.1 m cell and no tiles and no cache. The
// counters cold_vs_old and warm_vs_old are the ratios.
//
// BM_ParseObjectOfManyKeys parses one object of N distinct keys (60,000 of them nearly fill
// the 1 MiB a file may have). While a repeated key is found through an index its ns_per_key
// grows only slowly with N (the memory touched); a scan of the keys before each would make it
// grow in proportion to N.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include <fmt/format.h>

#include "app/Registration.h"
#include "app/RunOptions.h"
#include "app/Subsystems.h"
#include "platform/base/Log.h"
#include "platform/core/DataNode.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSubsystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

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

// A level with a side x side floor: walls every 6 m, a player, five guards and the HUD.
std::string FloorLevel(int side) {
    const float half = static_cast<float>(side) * 0.5f;
    std::string walls;
    int wall = 0;
    for (float x = -half + 3; x < half - 3; x += 6) {
        for (float z = -half + 3; z < half - 3; z += 6) {
            walls += fmt::format(
                R"({{"template": "templates/Wall", "name": "Wall {}", "position": [{}, 1, {}], "scale": [3, 2, 0.4]}},)",
                wall++, x, z);
        }
    }
    std::string guards;
    for (int i = 0; i < 5; ++i) {
        const float x = -12.0f + 6.0f * static_cast<float>(i);
        guards += fmt::format(
            R"({{"name": "Patrol {0}", "components": [{{"type": "WaypointsHolder", "wayPoints": [
                 {{"WaypointTransform": {{"ref": "Level/Patrol {0}/A"}}, "DelayAtWayPoint": 0.5}},
                 {{"WaypointTransform": {{"ref": "Level/Patrol {0}/B"}}, "DelayAtWayPoint": 0.5}}]}}],
               "children": [{{"name": "A", "position": [{1}, 0, 1.5]}}, {{"name": "B", "position": [{1}, 0, 4.5]}}]}},
               {{"template": "templates/Guard", "name": "Guard {0}", "position": [{1}, 0, 1.5],
                 "set": {{"Enemy.waypointHolder": {{"ref": "Level/Patrol {0}"}}}}}},)",
            i, x);
    }
    return fmt::format(R"({{"entities": [
      {{"name": "Level", "components": [
         {{"type": "LevelManager", "winTrigger": {{"ref": "Level/Win Area"}}, "bomb": {{"ref": "Level/Bomb"}},
           "levelText": {{"ref": "HUD/SafeArea/LevelLabel"}}}},
         {{"type": "NavMeshBaker", "walkableLayers": [0], "obstacleLayers": [10]}}],
       "children": [
         {{"name": "Floor", "position": [0, -0.1, 0], "scale": [{0}, 0.2, {0}],
           "components": [{{"type": "BoxCollider", "size": [1, 1, 1]}}]}},
         {1} {2}
         {{"template": "templates/WinArea", "name": "Win Area", "position": [0, 0, {3}], "scale": [4, 1, 2]}},
         {{"name": "Bomb", "components": [{{"type": "Bomb"}}]}}]}},
      {{"template": "templates/Player", "name": "Player", "position": [1.5, 0, -1.5]}},
      {{"template": "templates/CameraRig", "name": "CameraRig", "set": {{"CameraFollow.targetToFollow": {{"ref": "Player"}}}}}},
      {{"template": "templates/JoystickCanvas", "name": "JoystickCanvas"}},
      {{"template": "templates/Hud", "name": "HUD"}},
      {{"template": "templates/WinScreen", "name": "WinScreen"}},
      {{"template": "templates/LoseScreen", "name": "LoseScreen"}}]}})",
                       side, walls, guards, half - 2);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same level baked as before coarse cells and tiles: a 0.1 m cell, one tile.
std::string WithOldBake(std::string level) {
    const std::string baker = R"("type": "NavMeshBaker")";
    const std::size_t at = level.find(baker);
    if (at != std::string::npos) {
        level.insert(at + baker.size(), R"(, "cellSize": 0.1, "tileSize": 0)");
    }
    return level;
}

// An engine with the app's types and subsystems, its own preference store and cache folder.
class LoadRig {
public:
    LoadRig() {
        nw::Log::SetConsoleEnabled(std::getenv("NW_BENCH_LOG") != nullptr);
        prefs_ = nw::PrefsStore::Open(":memory:");
        nw::Prefs::SetCurrent(prefs_.get());
        nw::RegisterAllTypes();
        nw::EngineOptions options;
        options.assetsDir = NW_SOURCE_ASSETS_DIR;
        engine_ = std::make_unique<nw::Engine>(options);
        ok_ = nw::InstallSubsystems(*engine_, nw::RunOptions{}, error_);
        navigation_ = engine_->GetSubsystem<nw::NavigationSubsystem>();
        cache_ = (std::filesystem::temp_directory_path() /
                  ("nw-level-load-bench-" + std::to_string(::getpid())))
                     .string();
    }
    ~LoadRig() {
        engine_.reset();
        nw::Prefs::SetCurrent(nullptr);
        std::filesystem::remove_all(cache_);
    }
    bool IsOk() const { return ok_; }
    const std::string& GetError() const { return error_; }

    // Seconds one load of text takes; cache: "cold" (emptied first), "warm" or "none".
    double Load(const std::string& text, const std::string& name, const std::string& cache) {
        if (cache == "cold") std::filesystem::remove_all(cache_);
        navigation_->SetCacheFolder(cache == "none" ? "" : cache_);
        const auto start = std::chrono::steady_clock::now();
        if (!engine_->LoadSceneFromText(text, name, error_)) ok_ = false;
        if (!navigation_->GetLastError().empty()) {
            error_ = navigation_->GetLastError();
            ok_ = false;
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // An empty scene, so the next load does not pay for destroying a large one.
    void Clear() {
        std::string ignored;
        engine_->LoadSceneFromText(R"({"entities": []})", "empty", ignored);
    }

private:
    std::unique_ptr<nw::PrefsStore> prefs_;
    std::unique_ptr<nw::Engine> engine_;
    nw::NavigationSubsystem* navigation_ = nullptr;
    std::string cache_;
    std::string error_;
    bool ok_ = false;
};

void MeasureLoads(benchmark::State& state, const std::string& level, const std::string& name) {
    LoadRig rig;
    if (!rig.IsOk()) {
        state.SkipWithError(rig.GetError().c_str());
        return;
    }
    const std::string old = WithOldBake(level);
    double cold = 0, warm = 0, baseline = 0;
    for (auto _ : state) {
        cold += rig.Load(level, name, "cold");
        rig.Clear();
        warm += rig.Load(level, name, "warm");
        rig.Clear();
        baseline += rig.Load(old, name, "none");
        rig.Clear();
    }
    if (!rig.IsOk()) {
        state.SkipWithError(rig.GetError().c_str());
        return;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cold_ms"] = cold / n * 1e3;
    state.counters["warm_ms"] = warm / n * 1e3;
    state.counters["old_ms"] = baseline / n * 1e3;
    state.counters["cold_vs_old"] = cold / baseline;
    state.counters["warm_vs_old"] = warm / baseline;
}

void BM_LoadShippedLevel(benchmark::State& state) {
    const std::string name = "Level" + std::to_string(state.range(0));
    const std::string text =
        ReadFile(std::string(NW_SOURCE_ASSETS_DIR) + "/scenes/" + name + ".json");
    MeasureLoads(state, text, name);
}
BENCHMARK(BM_LoadShippedLevel)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

void BM_LoadFloorLevel(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    MeasureLoads(state, FloorLevel(side), fmt::format("Floor{}", side));
}
BENCHMARK(BM_LoadFloorLevel)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFloorLevel)->Arg(180)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ParseObjectOfManyKeys(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    std::string text = "{";
    for (int i = 0; i < keys; ++i) text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 0";
    text += "}";
    double seconds = 0;
    for (auto _ : state) {
        nw::DataNode root;
        std::string error;
        auto start = std::chrono::steady_clock::now();
        if (!nw::ParseDataNode(text, root, error)) std::fputs(error.c_str(), stderr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ns_per_key"] = seconds / static_cast<double>(state.iterations()) / keys * 1e9;
}
BENCHMARK(BM_ParseObjectOfManyKeys)->Arg(1000)->Arg(10000)->Arg(60000);

}  // namespace

BENCHMARK_MAIN();
