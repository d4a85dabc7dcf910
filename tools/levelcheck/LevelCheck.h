#pragma once
// Checking one scene of the build list: load it, run the static checks and (for levels) the
// solver, and gather what was found into a report.

#include <string>
#include <vector>

#include "tools/levelcheck/Finding.h"

namespace nw {

struct LevelCheckOptions {
    std::string assetsDir;
    // Folder the solver writes winning scripts and sight maps to; empty: none written.
    std::string outputDir;
    // Solver budget per level, simulated seconds over all candidates; 0 skips the solver.
    double solveBudgetSeconds = 600.0;
    // Longest a single candidate may play, simulated seconds.
    double candidateSeconds = 60.0;
    bool sightMaps = true;
    // Print a line per solver candidate.
    bool verbose = false;
};

struct LevelReport {
    std::string sceneName;
    std::string file;     // scene file as printed in findings
    bool isLevel = true;  // false for the splash scene, which is only loaded
    std::vector<Finding> findings;
    // One line each about how the level was proven (or why not): route, time, script.
    std::vector<std::string> notes;
};

// Checks build index buildIndex of the assets folder's build list.
LevelReport CheckLevel(const LevelCheckOptions& options, int buildIndex);

}  // namespace nw
