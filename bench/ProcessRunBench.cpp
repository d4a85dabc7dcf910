// Whole-process cost of the nightwire executable, as a player or a test script meets it:
// starting up (`--version`), opening a level and playing one frame (also set against the bare
// start-up in the same iteration), and playing 61 s of game time headless on Levels 1, 3 and
// 10. Each run is a fresh process, with a fresh data folder unless a case says otherwise; the
// counters report the child's CPU time (user + system) and, for the long runs, simulated
// seconds per wall second. Run by hand in a release build, from the build folder or with the
// path of the executable in NW_BIN.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string Executable() {
    if (const char* bin = std::getenv("NW_BIN")) return bin;
    // The benchmarks live in build/bench, the game in build/bin.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "bin" / "nightwire").string();
}

struct ChildRun {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int status = -1;
};

// Runs the game with args, output discarded, and measures it.
ChildRun Run(const std::vector<std::string>& args) {
    std::vector<std::string> all{Executable()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

std::string FreshDataDir() {
    static int count = 0;
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("nw-process-bench-" + std::to_string(getpid()) + "-" + std::to_string(count++));
    std::filesystem::remove_all(dir);
    return dir.string();
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, double gameSeconds,
             bool ownDataFolder = true) {
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        std::vector<std::string> withData = args;
        const std::string data = FreshDataDir();
        if (ownDataFolder && args.front() != "--version") {
            withData.push_back("--data-dir");
            withData.push_back(data);
        }
        const ChildRun run = Run(withData);
        std::filesystem::remove_all(data);
        if (run.status != 0) {
            state.SkipWithError("the game did not exit with 0");
            return;
        }
        cpu += run.cpuSeconds;
        wall += run.wallSeconds;
        state.SetIterationTime(run.wallSeconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / n * 1e3;
    if (gameSeconds > 0) state.counters["x_real_time"] = gameSeconds * n / wall;
}

void BM_ProcessVersion(benchmark::State& state) {
    Measure(state, {"--version"}, 0);
}
BENCHMARK(BM_ProcessVersion)->UseManualTime()->Unit(benchmark::kMillisecond);

// Level 2 has no guards and so no navigation mesh to bake.
void BM_ProcessOneFrameLevel2(benchmark::State& state) {
    Measure(state, {"--headless", "--level", "2", "--frames", "1"}, 0);
}
BENCHMARK(BM_ProcessOneFrameLevel2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The level start against the 5 ms target, with the bare start-up (`--version`: loading the
// executable and its libraries, registering the types) measured in the same iteration, so
// the part the level itself adds stands apart from what every process pays. The level runs
// twice: with a data folder of its own, which creates the preference database on disk, and
// without one, as a plain headless run does (its saves are then kept in memory).
void BM_ProcessLevelStartAgainstStartUp(benchmark::State& state) {
    double version = 0;
    double ownFolder = 0;
    double noFolder = 0;
    for (auto _ : state) {
        const ChildRun bare = Run({"--version"});
        const std::string data = FreshDataDir();
        const ChildRun own =
            Run({"--headless", "--level", "2", "--frames", "1", "--data-dir", data});
        std::filesystem::remove_all(data);
        const ChildRun plain = Run({"--headless", "--level", "2", "--frames", "1"});
        if (bare.status != 0 || own.status != 0 || plain.status != 0) {
            state.SkipWithError("the game did not exit with 0");
            return;
        }
        version += bare.cpuSeconds;
        ownFolder += own.cpuSeconds;
        noFolder += plain.cpuSeconds;
        state.SetIterationTime(own.wallSeconds);
    }
    const double ms = 1e3 / static_cast<double>(state.iterations());
    state.counters["version_cpu_ms"] = version * ms;
    state.counters["level_cpu_ms"] = ownFolder * ms;
    state.counters["level_no_folder_cpu_ms"] = noFolder * ms;
    state.counters["level_over_version_ms"] = (ownFolder - version) * ms;
    state.counters["level_over_target"] = ownFolder * ms / 5.0;
    state.counters["level_no_folder_over_target"] = noFolder * ms / 5.0;
}
BENCHMARK(BM_ProcessLevelStartAgainstStartUp)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Process61Seconds(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    Measure(state, {"--headless", "--level", level, "--seconds", "61", "--seed", "1"}, 61);
}
BENCHMARK(BM_Process61Seconds)
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same runs as a plain headless run makes them, without a data folder of its own: the
// saves are then kept in memory, so the figure leaves out the disk's syncs (about a third of
// the wall time on a busy disk), which the runs above pay.
void BM_Process61SecondsNoDataFolder(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    Measure(state, {"--headless", "--level", level, "--seconds", "61", "--seed", "1"}, 61,
            /*ownDataFolder=*/false);
}
BENCHMARK(BM_Process61SecondsNoDataFolder)
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
