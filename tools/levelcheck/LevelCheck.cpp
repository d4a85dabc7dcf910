/*
 * Takes one scene through up to three stages and gathers findings and notes: a load with static
 * checks, a search for a winning run, and the files written from it. A failed load, a scene that
 * is no level or any static finding ends the check early. After that the solver's verdict decides
 * between note and finding, a winning run is written as a script and replayed with the nightwire
 * binary where one is found, and the threats the solver recorded feed the sight map.
 */
#include "tools/levelcheck/LevelCheck.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "game/guards/Enemy.h"
#include "game/guards/Turret.h"
#include "game/hacking/FootageCamera.h"
#include "game/hacking/HackableKillerTrigger.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "tools/levelcheck/CheckSession.h"
#include "tools/levelcheck/LevelSolver.h"
#include "tools/levelcheck/ScriptReplay.h"
#include "tools/levelcheck/SightMap.h"
#include "tools/levelcheck/StaticChecks.h"

namespace nw {

namespace fs = std::filesystem;

namespace {

// Whether anything in the scene can stop the player: guards, turrets, cameras, kill zones.
bool HasOpposition(const Scene& scene) {
    return scene.FindComponent<Enemy>() || scene.FindComponent<Turret>() ||
           scene.FindComponent<FootageCamera>() || scene.FindComponent<HackableKillerTrigger>();
}

// Returns the script's path, or an empty string with error set. A failed open leaves the stream in
// its fail state, so the single test after the writes covers that as well.
std::string WriteScript(const std::string& dir, const std::string& sceneName,
                        const SolveResult& result, std::string& error) {
    const std::string path = (fs::path(dir) / (sceneName + ".win.txt")).string();
    std::ofstream out(path);
    out << fmt::format("# {}: a winning run found by nightwire-check ({}).\n", sceneName,
                       result.description);
    out << fmt::format("# Won at {:.2f} s of game time. Replay it with:\n", result.winSeconds);
    out << fmt::format("#   nightwire --headless --scene {} --input {} --until-outcome\n",
                       sceneName, path);
    for (const std::string& line : result.scriptLines) out << line << "\n";
    if (!out) {
        error = "cannot write " + path;
        return {};
    }
    return path;
}

}  // namespace

LevelReport CheckLevel(const LevelCheckOptions& options, int buildIndex) {
    LevelReport report;
    // Build index 0 is loaded but neither checked further nor solved.
    report.isLevel = buildIndex > 0;
    bool opposition = false;
    {
        // The session lives in this block so that it is gone before the solver opens its own; only
        // one may live at a time.
        CheckSession session(options.assetsDir, buildIndex);
        SceneManager& scenes = session.GetEngine().GetSceneManager();
        std::string error;
        // Name and file are looked up before Boot, so a report on a scene that fails to load can
        // still carry them.
        if (scenes.LoadBuildList(options.assetsDir, error) &&
            buildIndex < scenes.GetSceneCountInBuildSettings()) {
            report.sceneName = scenes.GetBuildList()[buildIndex];
            report.file = options.assetsDir + "/" + scenes.GetScenePath(buildIndex);
        }
        if (!session.Boot(error)) {
            // The loader's lines already name the file and the place.
            std::istringstream lines(error);
            for (std::string line; std::getline(lines, line);) {
                // File and entity stay empty, so Format prints the loader's line without a second
                // place in front.
                report.findings.push_back(
                    {"", "", line,
                     "mend the level data as the message says (docs/level-format.md)"});
            }
            return report;
        }
        if (!report.isLevel) return report;
        // Read here, while the scene exists, for the verdict on a trivial win further down.
        opposition = HasOpposition(session.GetScene());
        report.findings = RunStaticChecks(session.GetEngine(), report.file);
    }
    // One static finding is enough to skip the solver, and with it the script and the sight map.
    if (options.solveBudgetSeconds <= 0 || !report.findings.empty()) return report;

    LevelSolver solver(options.assetsDir, buildIndex, options.solveBudgetSeconds,
                       options.candidateSeconds);
    if (options.verbose) {
        solver.SetTrace([](const std::string& line) { std::printf("    %s\n", line.c_str()); });
    }
    const SolveResult result = solver.Solve();
    // A wall time of zero reports 0 candidates/s instead of dividing by it.
    const std::string effort =
        fmt::format("{} candidate run(s), {:.0f} simulated s in {:.1f} s ({:.0f} candidates/s)",
                    result.candidates, result.simulatedSeconds, result.wallSeconds,
                    result.wallSeconds > 0 ? result.candidates / result.wallSeconds : 0.0);
    const bool won = result.verdict == SolveResult::Verdict::Won ||
                     result.verdict == SolveResult::Verdict::TriviallyWon;
    std::string script;
    if (won && !options.outputDir.empty()) {
        std::string error;
        script = WriteScript(options.outputDir, report.sceneName, result, error);
        if (script.empty()) report.notes.push_back(error);
    }
    switch (result.verdict) {
        case SolveResult::Verdict::TriviallyWon:
            report.notes.push_back(fmt::format("trivially won: {}, at {:.2f} s", result.description,
                                               result.winSeconds));
            // A trivial win becomes a finding only where there is opposition it bypasses; a level
            // without any just gets the note.
            if (opposition) {
                report.findings.push_back(
                    {report.file, "",
                     fmt::format("trivially won: {} although the level has guards, cameras, "
                                 "turrets or kill zones; none of them comes into play",
                                 result.description),
                     "put the opposition across the straight way to the win area"});
            }
            break;
        case SolveResult::Verdict::Won:
            report.notes.push_back(
                fmt::format("proven winnable: {}; route {:.1f} units, won at "
                            "{:.2f} s",
                            result.description, result.routeLength, result.winSeconds));
            break;
        case SolveResult::Verdict::Unproven:
            report.findings.push_back(
                {report.file, "",
                 fmt::format("unproven: the solver found no win within {:.0f} simulated seconds",
                             options.solveBudgetSeconds),
                 "play the level to see what stops the player (the sight map shows what guards "
                 "see), or raise --budget for a long level"});
            break;
        case SolveResult::Verdict::Broken:
            report.findings.push_back({report.file, "", "cannot be solved: " + result.description,
                                       "mend the findings above first"});
            break;
    }
    report.notes.push_back("solver: " + effort);
    // Without a binary the script is still noted, just without the replay remark.
    if (!script.empty()) {
        std::string line = "script: " + script;
        const std::string binary = FindNightwireBinary();
        if (!binary.empty()) {
            std::string error;
            // The replay is given five seconds beyond the recorded win: for a run won at 12.4 s,
            // 17.4 s is passed.
            const int status = ReplayScript(binary, options.assetsDir, report.sceneName, script,
                                            result.winSeconds + 5.0, error);
            if (status == 0) {
                line += " (replayed with nightwire: won)";
            } else {
                report.findings.push_back(
                    {report.file, "",
                     fmt::format("the winning script {} does not win when replayed with "
                                 "nightwire (exit status {}): the run is not deterministic",
                                 script, status),
                     "look for state that differs between runs (time, random numbers without "
                     "the seed)"});
            }
        }
        report.notes.push_back(line);
    }
    // The threats are null when the solver could not record them, for instance in a level without
    // a win area, and they are dereferenced below.
    if (options.sightMaps && !options.outputDir.empty() && solver.GetBaseThreats()) {
        const std::string path =
            (fs::path(options.outputDir) / (report.sceneName + ".sight.png")).string();
        std::string error;
        // Without a win an empty track is passed.
        if (WriteSightMap(path, solver.GetGrid(), *solver.GetBaseThreats(), solver.GetMarks(),
                          won ? result.track : std::vector<Vector3>{}, error)) {
            report.notes.push_back("sight map: " + path);
        } else {
            report.notes.push_back(error);
        }
    }
    return report;
}

}  // namespace nw
