// nightwire-check: checks the levels of the build list (or the scene files named) and proves
// each winnable by playing it headless. One line per finding; exit status 0 when every level
// passes, 1 with findings, 2 for a bad command line.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "tools/levelcheck/CheckSession.h"
#include "tools/levelcheck/LevelCheck.h"

namespace fs = std::filesystem;

namespace {

// Build indices of the scene files named, matched against the build list's paths; false
// with a message for a file that is not listed.
bool ResolveSceneFiles(const std::string& assetsDir, const std::vector<std::string>& files,
                       std::vector<int>& indices, std::string& error) {
    // The build list is loaded here only to turn names into indices; if it can't be loaded, the
    // false return passes on the error text that LoadBuildList set.
    nw::SceneManager scenes;
    if (!scenes.LoadBuildList(assetsDir, error)) return false;
    std::error_code ec;
    for (const std::string& file : files) {
        // Both sides are made canonical, so relative paths, ".." and symlinks compare equal.
        // weakly_canonical also accepts a path that doesn't exist, so a mistyped name reaches the
        // "not in the build list" message.
        const fs::path wanted = fs::weakly_canonical(file, ec);
        int found = -1;
        for (int i = 0; i < scenes.GetSceneCountInBuildSettings(); ++i) {
            const fs::path listed =
                fs::weakly_canonical(fs::path(assetsDir) / scenes.GetScenePath(i), ec);
            // A scene matches by its resolved path or by its exact spelling in the build list. The
            // loop runs on after a match, so the last of several equal entries wins.
            if (listed == wanted || scenes.GetBuildList()[i] == file) found = i;
        }
        if (found < 0) {
            error = fmt::format(
                "{}: not in the build list {}/build.json; list it there (or "
                "give its build-list name)",
                file, assetsDir);
            return false;
        }
        // Indices keep the order of the command line, and a scene named twice is checked twice.
        indices.push_back(found);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"nightwire-check: checks every level of the build list and proves it winnable"};
    // The options below write into these variables, so what they hold before parsing is the
    // default.
    std::string assetsDir = NW_SOURCE_ASSETS_DIR;
    std::string outputDir = "nightwire-check";
    double budget = 600.0;
    bool noSolve = false;
    bool noSightMaps = false;
    std::vector<std::string> files;
    app.add_option("--assets", assetsDir,
                   "Assets folder with build.json (default: the source assets)");
    app.add_option("--out", outputDir, "Folder for the winning scripts and sight maps")
        ->capture_default_str();
    app.add_option("--budget", budget,
                   "Simulated seconds the solver may play per level over all its candidates")
        ->check(CLI::Range(0.0, 1e7))
        ->capture_default_str();
    app.add_flag("--no-solve", noSolve, "Static checks only");
    app.add_flag("--no-sight-maps", noSightMaps, "Write no sight maps");
    bool verbose = false;
    app.add_flag("--verbose", verbose, "Print a line per solver candidate");
    app.add_option("scenes", files,
                   "Scene files or build-list names to check (default: the whole build list)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help. app.exit prints the fitting text and returns 0 for help,
        // while its various error codes are folded into 2.
        return app.exit(e) == 0 ? 0 : 2;
    }

    std::string error;
    std::vector<int> indices;
    // With no scenes named, every index of the build list is checked in order.
    if (files.empty()) {
        nw::SceneManager scenes;
        if (!scenes.LoadBuildList(assetsDir, error)) {
            std::fprintf(stderr, "nightwire-check: %s\n", error.c_str());
            return 2;
        }
        for (int i = 0; i < scenes.GetSceneCountInBuildSettings(); ++i) indices.push_back(i);
    } else if (!ResolveSceneFiles(assetsDir, files, indices, error)) {
        std::fprintf(stderr, "nightwire-check: %s\n", error.c_str());
        return 2;
    }

    std::error_code ec;
    // The process id in the folder name keeps runs going on at the same time apart.
    const fs::path scratch =
        fs::temp_directory_path() / fmt::format("nightwire-check-{}", ::getpid());
    fs::create_directories(scratch, ec);
    // An empty --out creates no folder.
    if (!outputDir.empty()) fs::create_directories(outputDir, ec);
    nw::CheckSession::PrepareProcess(scratch.string());

    nw::LevelCheckOptions options;
    options.assetsDir = assetsDir;
    options.outputDir = outputDir;
    // A budget of zero stands for static checks only, so --no-solve overrides whatever --budget
    // gave.
    options.solveBudgetSeconds = noSolve ? 0.0 : budget;
    options.sightMaps = !noSightMaps;
    options.verbose = verbose;
    int total = 0;
    for (int index : indices) {
        nw::LevelReport report = nw::CheckLevel(options, index);
        // Only findings decide the verdict and the exit status; notes are printed below them but
        // not counted.
        const char* verdict = report.findings.empty() ? "ok" : "FAILED";
        std::printf("%s (%s): %s\n", report.sceneName.c_str(), report.file.c_str(), verdict);
        for (const nw::Finding& f : report.findings) std::printf("  %s\n", f.Format().c_str());
        for (const std::string& note : report.notes) std::printf("  %s\n", note.c_str());
        // Output to a pipe is block-buffered, so without this flush a level's result could stay
        // hidden while the next one is being checked.
        std::fflush(stdout);
        total += static_cast<int>(report.findings.size());
    }
    // The scratch folder serves all levels, so it goes only after the last one.
    fs::remove_all(scratch, ec);
    std::printf("nightwire-check: %zu scene(s), %d finding(s)\n", indices.size(), total);
    return total == 0 ? 0 : 1;
}
