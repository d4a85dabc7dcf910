#include "app/GameRunner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/AudioOutput.h"
#include "app/DesktopFrontEnd.h"
#include "app/HeadlessLoop.h"
#include "app/Registration.h"
#include "app/RunDataFolder.h"
#include "app/RunOutcome.h"
#include "app/Subsystems.h"
#include "app/TraceRecorder.h"
#include "game/shell/PlayPause.h"
#include "game/shell/TitleOverlay.h"
#include "kit/core/ProgressManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/base/Log.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Trace.h"
#include "platform/input/PointerProvider.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sdk/ApplicationFocus.h"
#include "platform/sdk/SdkSettings.h"

namespace nw {

namespace fs = std::filesystem;

namespace {

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Build index of the scene named name, read from the build list; false with a message that
// lists the names there when there is none.
bool FindSceneIndex(Engine& engine, const std::string& assetsDir, const std::string& name,
                    int& index, std::string& error) {
    SceneManager& scenes = engine.GetSceneManager();
    if (!scenes.LoadBuildList(assetsDir, error)) return false;
    index = scenes.GetBuildIndex(name);
    if (index >= 0) return true;
    error = fmt::format("--scene: no scene named \"{}\" in the build list ({})", name,
                        fmt::join(scenes.GetBuildList(), ", "));
    return false;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

std::string GetDefaultAssetsDir() {
    std::string exeDir = ExecutableDir();
    if (!exeDir.empty()) {
        fs::path installed = fs::path(exeDir) / ".." / "share" / "nightwire" / "assets";
        std::error_code ec;
        if (fs::exists(installed / "build.json", ec))
            return fs::weakly_canonical(installed).string();
    }
    return NW_SOURCE_ASSETS_DIR;
}

std::string GetDefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "nightwire").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "nightwire").string();
    return (fs::temp_directory_path() / "nightwire").string();
}

int RunGame(const RunOptions& options) {
    std::string assetsDir = options.assetsDir.empty() ? GetDefaultAssetsDir() : options.assetsDir;
    std::error_code ec;

    // A window when asked for and possible; otherwise the run goes on headless. A screenshot
    // run's window is hidden, and that one may also be drawn off screen without a display.
    // A run with no script and no length is the player's in a window, the demo without one.
    const bool unscripted = options.inputFile.empty() && !options.frames && !options.seconds &&
                            options.scene.empty() && !options.untilOutcome;
    std::unique_ptr<DesktopFrontEnd> desktop;
    if (!options.headless) {
        std::string reason = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        if (HasDisplay() || !options.screenshotFile.empty()) {
            desktop = DesktopFrontEnd::Open(options, reason);
        }
        if (!desktop && !options.screenshotFile.empty()) {
            std::fprintf(stderr, "nightwire: --screenshot needs a display: %s\n", reason.c_str());
            return 2;
        }
        if (!desktop) {
            std::printf("nightwire: %s; running %s.\n", reason.c_str(),
                        unscripted ? "the headless demo" : "headless");
        }
    }

    // Only the player's own runs use the player's saves; others get a fresh folder.
    const RunDataFolder data(options, desktop != nullptr);
    if (!data.IsReady()) {
        std::fprintf(stderr, "nightwire: %s\n", data.GetError().c_str());
        return 1;
    }
    const std::string& dataDir = data.GetPath();
    std::string logFile = (fs::path(dataDir) / "log.txt").string();
    fs::remove(logFile, ec);
    if (!Log::SetFile(logFile))
        std::fprintf(stderr, "nightwire: cannot write %s\n", logFile.c_str());
    if (!options.traceFile.empty() && !Trace::Open(options.traceFile)) {
        std::fprintf(stderr, "nightwire: cannot write the trace file %s\n",
                     options.traceFile.c_str());
        return 1;
    }
    // A plain headless run is the demo: it plays Level 1 with a built-in script and prints
    // what happens. A window run without a script is the player's.
    RunOptions run = options;
    const bool demo = !desktop && unscripted;
    if (demo) {
        std::string script = (fs::path(assetsDir) / "demo" / "Demo.input.txt").string();
        if (fs::exists(script, ec)) run.inputFile = script;
        if (!options.level) run.level = 1;
        Trace::SetEcho(true);
        std::puts("nightwire: headless demo: playing Level 1 with a scripted joystick.");
    }
    // A fresh folder is deleted at the end of the run, so its saves are kept in memory:
    // making them durable on disk would only cost the run its syncs.
    std::unique_ptr<PrefsStore> prefs = PrefsStore::Open(
        data.IsTemporary() ? std::string(":memory:") : (fs::path(dataDir) / "prefs.db").string());
    Prefs::SetCurrent(prefs.get());
    if (desktop) {
        Screen::SetSize(desktop->GetWidth(), desktop->GetHeight());
    } else {
        Screen::SetSize(options.screenWidth, options.screenHeight);
    }
    if (options.safeArea) {
        const auto& a = *options.safeArea;
        Screen::SetSafeArea(a[0], a[1], a[2], a[3]);
    }
    SdkSettings::SetDataFolder(dataDir);
    std::string standInError;
    if (!SdkSettings::LoadStandInFile(SdkSettings::GetStandInFile(), standInError)) {
        std::fprintf(stderr, "nightwire: %s\n", standInError.c_str());
        Prefs::SetCurrent(nullptr);
        Trace::Close();
        Log::SetFile("");
        return 2;
    }

    // This executable is the desktop build: its menus may offer Quit.
    Application::Reset();
    Application::SetCanQuit(true);
    // --level N, --scene NAME (and the demo) start playing at once; a player's run opens on
    // the title.
    TitleOverlay::SetShowAtStart(!run.level && run.scene.empty());
    PlayPause::Reset();
    RegisterAllTypes();
    RegisterAllStartupServices();
    int status = 0;
    {
        TraceRecorder recorder;
        EngineOptions engineOptions;
        engineOptions.assetsDir = assetsDir;
        engineOptions.seed = options.seed;
        Engine engine(engineOptions);
        std::string error;
        // The start's own saves (the level asked for, the players' first mute states, ...)
        // go to the file in one commit, when the first scene has booted.
        prefs->BeginBatch();
        if (run.level) Prefs::SetInt(ProgressManager::LevelNumberKey, *run.level);
        std::unique_ptr<PointerProvider> pointer;
        if (desktop) pointer = desktop->TakePointerSource();
        int firstScene = 0;
        RunOutcome outcome;
        const bool found =
            run.scene.empty() || FindSceneIndex(engine, assetsDir, run.scene, firstScene, error);
        const bool installed =
            found && InstallSubsystems(engine, run, std::move(pointer),
                                       OpenAudioOutput(run, desktop != nullptr), error);
        if (installed) KeepNavigationMeshesIn(engine, dataDir, assetsDir);
        const bool booted = installed && engine.Boot(firstScene, error);
        prefs->CommitBatch();
        if (!installed) {
            std::fprintf(stderr, "nightwire: %s\n", error.c_str());
            status = 2;
        } else if (!booted) {
            std::fprintf(stderr, "nightwire: %s\n", error.c_str());
            status = 1;
        } else {
            status = desktop ? desktop->Run(engine, run, dataDir, outcome)
                             : RunHeadlessLoop(engine, run, outcome);
            if (status == 0 && run.untilOutcome) status = outcome.GetExitStatus();
            // The run ends like an app leaving the foreground: totals are saved then.
            ApplicationFocus::SetFocused(false);
        }
    }
    Prefs::SetCurrent(nullptr);
    prefs.reset();
    Trace::SetEcho(false);
    Trace::Close();
    Log::SetFile("");
    return status;
}

}  // namespace nw
