/*
 * Turns argv into a filled RunOptions and one of three results. CLI11 writes most values straight
 * into the caller's options, while those that need a presence test or further parsing land in
 * locals and are copied after the parse. Checks that the library's validators do not cover then
 * run in order, and the first failure sets text and ends the function. On Error, options may
 * therefore be partly filled, so it is fit for use only after Run.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

namespace nw {

namespace {

// An output file option: it must carry the extension and its folder must exist. Returns the
// problem, or an empty string when the path is usable.
std::string CheckOutputFile(const std::string& option, const std::string& path,
                            const std::string& extension) {
    namespace fs = std::filesystem;
    // The extension includes its dot, so "shot" gives an empty string and is refused. A file named
    // just ".png" is refused too, because a leading dot alone does not start an extension.
    std::string ext = fs::path(path).extension().string();
    // Folding to lower case lets "shot.PNG" match ".png". The lambda takes unsigned char because
    // std::tolower is undefined for negative values, which plain char can hold for non-ASCII
    // bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != extension) {
        return fmt::format("{}: expected a file name ending in {}, got \"{}\"", option, extension,
                           path);
    }
    // With an error code is_directory returns false instead of throwing, so a folder that cannot
    // be examined is reported below as one that does not exist.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return fmt::format("{}: \"{}\" is a folder", option, path);
    fs::path folder = fs::path(path).parent_path();
    // A bare file name has an empty parent path and means the current folder, so it must skip the
    // folder test, which an empty path would fail.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        return fmt::format("{}: the folder \"{}\" does not exist", option, folder.string());
    }
    return {};
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, RunOptions& options,
                             std::string& text) {
    CLI::App app{"Nightwire: a stealth-and-hacking game. Without a display it runs headless."};
    app.set_version_flag("--version", "nightwire 0.1.0");
    // These stay apart from options so that a value reaches its field only when the option was
    // really given, which count() tells after the parse.
    int frames = 0;
    double seconds = 0;
    int level = 0;
    std::string screen;
    auto* headlessOpt = app.add_flag("--headless", options.headless,
                                     "Run without a window, with fixed frame times");
    app.add_option("--assets", options.assetsDir, "Assets folder (default: the installed assets)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", options.dataDir,
                   "Folder for saved progress, the log and analytics, kept after the run (default: "
                   "your own XDG data folder when you play in a window; the headless demo, "
                   "other headless runs and --input or --screenshot runs use a fresh temporary "
                   "folder, removed at exit, and never touch your saves)");
    app.add_option("--seed", options.seed, "Seed of the random generator (default 0)");
    auto* framesOpt =
        app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of game time")
                           ->check(CLI::PositiveNumber);
    app.add_option("--trace", options.traceFile, "Write what happens as JSON lines to FILE");
    auto* levelOpt =
        app.add_option("--level", level, "Start at level number N")->check(CLI::Range(1, 1000000));
    auto* sceneOpt = app.add_option("--scene", options.scene,
                                    "Play the build-list scene of this name (e.g. Level3)");
    // In CLI11 an exclusion works both ways, so declaring it on one of the two options is enough.
    sceneOpt->excludes(levelOpt);
    app.add_flag("--until-outcome", options.untilOutcome,
                 "End at the first win or loss: exit status 0 won, 3 lost, 4 time ran out "
                 "(headless default length 120 s)");
    app.add_flag("--describe-types", options.describeTypes,
                 "Print every registered component, record and enumeration as Markdown");
    // The designer's tools draw in the window only.
    app.add_flag("--debug-overlay", options.debugOverlay,
                 "Window: start with the debug overlay shown (F1 toggles it)")
        ->excludes(headlessOpt);
    app.add_flag("--inspector", options.inspector,
                 "Window: start with the entity inspector shown (F2 toggles it)")
        ->excludes(headlessOpt);
    app.add_option("--inspect", options.inspect,
                   "Window: show the inspector on the entity at this path (e.g. Level/Guard)")
        ->excludes(headlessOpt);
    app.add_option("--screen", screen,
                   "Screen size WxH in pixels (headless default 1080x1920; sets the window size)");
    std::string safeArea;
    app.add_option("--safe-area", safeArea,
                   "Safe area X,Y,W,H in pixels from the lower-left corner, as a notched phone "
                   "reports it (default: the whole screen)");
    app.add_option("--input", options.inputFile,
                   "Scripted pointer input (replaces the mouse, touches and keys)")
        ->check(CLI::ExistingFile);
    auto* screenshotOpt =
        app.add_option("--screenshot", options.screenshotFile,
                       "Write the run's last frame to FILE (.png); needs a display");
    app.add_option("--audio-out", options.audioOutFile,
                   "Write the mixed sound to FILE (.wav), on the game clock");
    app.add_flag("--stats", options.stats,
                 "Print frame, logic and render times (every 2 s in a window, and at the end)");
    // A run has one length, counted either in frames or in game seconds.
    framesOpt->excludes(secondsOpt);
    screenshotOpt->excludes(headlessOpt);
    try {
        // Help, version and bad input all leave parse() as exceptions. The help and version types
        // derive from ParseError, so their handlers must stand before the general one, or both
        // requests would end as errors.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        text = app.help();
        return ParseResult::ExitOk;
    } catch (const CLI::CallForVersion&) {
        text = "nightwire 0.1.0\n";
        return ParseResult::ExitOk;
    } catch (const CLI::ParseError& e) {
        text = e.what();
        return ParseResult::Error;
    }
    if (framesOpt->count()) options.frames = frames;
    if (secondsOpt->count()) {
        // Comparisons with NaN are false, so a range check alone is not enough to keep it out.
        if (!std::isfinite(seconds)) {
            text = "--seconds: expected a finite number of seconds";
            return ParseResult::Error;
        }
        options.seconds = seconds;
    }
    if (levelOpt->count()) options.level = level;
    // count() tells an explicit empty name from an option that was left out.
    if (sceneOpt->count() && options.scene.empty()) {
        text = "--scene: expected the name of a scene of the build list";
        return ParseResult::Error;
    }
    if (!screen.empty()) {
        int w = 0, h = 0;
        char x = 0;
        char rest = 0;
        // The fourth conversion catches trailing text: "540x960" converts 3 items and passes,
        // "540x960px" converts 4 and "540x" only 2, so both are refused.
        if (std::sscanf(screen.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 ||
            (x != 'x' && x != 'X') || w < 16 || h < 16 || w > 16384 || h > 16384) {
            text = fmt::format(
                "--screen: expected WIDTHxHEIGHT in pixels (16 to 16384), got \"{}\"", screen);
            return ParseResult::Error;
        }
        options.screenWidth = w;
        options.screenHeight = h;
        // DesktopFrontEnd::Open reads this flag to choose between this size and its own default
        // window size.
        options.screenGiven = true;
    }
    if (!safeArea.empty()) {
        float v[4] = {0, 0, 0, 0};
        char rest = 0;
        // Four conversions mean four numbers and nothing after them. %f also reads "nan" and
        // "inf", and NaN would slip through the less-than tests, hence the finite checks.
        if (std::sscanf(safeArea.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &rest) !=
                4 ||
            !std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]) ||
            !std::isfinite(v[3]) || v[0] < 0 || v[1] < 0 || v[2] < 1 || v[3] < 1) {
            text = fmt::format(
                "--safe-area: expected X,Y,WIDTH,HEIGHT in pixels (X, Y at least 0, WIDTH, HEIGHT "
                "at least 1), got \"{}\"",
                safeArea);
            return ParseResult::Error;
        }
        options.safeArea = std::array<float, 4>{v[0], v[1], v[2], v[3]};
    }
    if (!options.screenshotFile.empty()) {
        // An empty result means the path is usable, so text doubles as the success test and is
        // empty again when the run goes ahead.
        text = CheckOutputFile("--screenshot", options.screenshotFile, ".png");
        if (!text.empty()) return ParseResult::Error;
        // Its window is hidden, so nothing else would ever end the run.
        if (!options.frames && !options.seconds) {
            text = "--screenshot: give --seconds S or --frames N to say which frame to keep";
            return ParseResult::Error;
        }
    }
    if (!options.audioOutFile.empty()) {
        text = CheckOutputFile("--audio-out", options.audioOutFile, ".wav");
        if (!text.empty()) return ParseResult::Error;
    }
    return ParseResult::Run;
}

}  // namespace nw
