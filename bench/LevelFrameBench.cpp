// Cost of one whole engine frame of a level with 10, 30, 100 or 300 patrolling guards (physics,
// navigation, vision sweeps, routines, UI), with the shipped templates. Run by hand in a release
// build.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/Registration.h"
#include "app/RunOptions.h"
#include "app/Subsystems.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace {

// Builds the level as JSON text. Doubled braces are fmt's escape for literal ones. Each generated
// item ends in a comma, which stays valid because fixed entries follow every generated list.
std::string LevelWithGuards(int guards) {
    std::string patrols, instances;
    // Seven patrol lanes across the 60 m floor, the rows closer together the more guards.
    const int rows = (guards + 6) / 7;
    // Ten guards make 2 rows at the full 7 m; 300 make 43 rows about 1.1 m apart, which keeps the
    // last row inside the floor.
    const float rowSpacing = std::min(7.0f, 48.0f / static_cast<float>(rows));
    for (int i = 0; i < guards; ++i) {
        // Guard 9 falls in lane 2, row 1: x = -8, z = -17.
        float x = -24.0f + 8.0f * static_cast<float>(i % 7);
        float z = -24.0f + rowSpacing * static_cast<float>(i / 7);
        // Each patrol runs 5 m along x from A to B, leaving 3 m to the next lane 8 m on. The index
        // in the name ties the waypoint refs to their own children.
        patrols += fmt::format(
            R"({{"name": "Patrol {0}", "components": [{{"type": "WaypointsHolder", "wayPoints": [
                 {{"WaypointTransform": {{"ref": "Level/Patrol {0}/A"}}, "DelayAtWayPoint": 0.5}},
                 {{"WaypointTransform": {{"ref": "Level/Patrol {0}/B"}}, "DelayAtWayPoint": 0.5}}]}}],
               "children": [{{"name": "A", "position": [{1}, 0, {2}]}}, {{"name": "B", "position": [{3}, 0, {2}]}}]}},)",
            i, x, z, x + 5);
        // The guard starts on point A of the patrol with the same index.
        instances += fmt::format(
            R"({{"template": "templates/Guard", "name": "Guard {0}", "position": [{1}, 0, {2}],
               "set": {{"Enemy.waypointHolder": {{"ref": "Level/Patrol {0}"}}}}}},)",
            i, x, z);
    }
    std::string walls;
    for (int i = 0; i < 40; ++i) {
        // Blocks alternate between z = -27 and z = 27, beyond the patrol rows, which stay within
        // 24 m of the middle.
        walls += fmt::format(
            R"({{"template": "templates/Wall", "name": "Block {0}", "position": [{1}, 1, {2}], "scale": [1, 2, 1]}},)",
            i, -27.0f + 1.4f * static_cast<float>(i), (i % 2) ? 27.0f : -27.0f);
    }
    // The player and the win area stand at opposite ends of the floor, at z = -28 and z = 28.
    return fmt::format(R"({{"entities": [
      {{"name": "Level", "components": [
         {{"type": "LevelManager", "winTrigger": {{"ref": "Level/Win Area"}}, "bomb": {{"ref": "Level/Bomb"}},
           "levelText": {{"ref": "HUD/SafeArea/LevelLabel"}}}},
         {{"type": "NavMeshBaker"}}],
       "children": [
         {{"name": "Floor", "position": [0, -0.1, 0], "scale": [60, 0.2, 60],
           "components": [{{"type": "BoxCollider", "size": [1, 1, 1]}}]}},
         {} {}
         {{"template": "templates/WinArea", "name": "Win Area", "position": [0, 0, 28], "scale": [4, 1, 2]}},
         {{"name": "Bomb", "components": [{{"type": "Bomb"}}]}}]}},
      {}
      {{"template": "templates/Player", "name": "Player", "position": [0, 0, -28]}},
      {{"template": "templates/CameraRig", "name": "CameraRig", "set": {{"CameraFollow.targetToFollow": {{"ref": "Player"}}}}}},
      {{"template": "templates/JoystickCanvas", "name": "JoystickCanvas"}},
      {{"template": "templates/Hud", "name": "HUD"}},
      {{"template": "templates/WinScreen", "name": "WinScreen"}},
      {{"template": "templates/LoseScreen", "name": "LoseScreen"}}]}})",
                       walls, patrols, instances);
}

void BM_LevelFrameGuards(benchmark::State& state) {
    const int guards = static_cast<int>(state.range(0));
    nw::Log::SetConsoleEnabled(std::getenv("NW_BENCH_LOG") != nullptr);
    // The store is made current before the engine exists, so the bench runs on its own
    // preferences.
    auto prefs = nw::PrefsStore::Open(":memory:");
    nw::Prefs::SetCurrent(prefs.get());
    nw::RegisterAllTypes();
    nw::EngineOptions options;
    options.assetsDir = NW_SOURCE_ASSETS_DIR;
    nw::Engine engine(options);
    std::string error;
    // Default options mean no input script, so no pointer steers the player, and audio is silent.
    // Whichever step fails first leaves its message in error, and the second is not tried after
    // the first fails.
    if (!nw::InstallSubsystems(engine, nw::RunOptions{}, error) ||
        !engine.LoadSceneFromText(LevelWithGuards(guards), "bench level", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) engine.RunFrame();  // settle: starts, first paths
    // Only this loop is timed; building and loading the level are not. The frames continue one
    // running scene, so guards keep moving between iterations.
    for (auto _ : state) engine.RunFrame();
    state.counters["guards"] = guards;
    nw::Prefs::SetCurrent(nullptr);
}
BENCHMARK(BM_LevelFrameGuards)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
