#pragma once
// Proves a level winnable by playing it headless. First it holds the joystick straight in
// each of eight directions; then it plans walks through space and time around what the guards,
// cameras, turrets and kill zones threaten (recorded from runs of the level with the player
// taken out), trying the win area first and, when that fails, hacks of the level's devices
// and steps on its plates before it, depth first. Every candidate is played in the real
// simulation from the level's start; the first that wins gives the input script.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "tools/levelcheck/LevelGrid.h"
#include "tools/levelcheck/LevelMarks.h"
#include "tools/levelcheck/ThreatSchedule.h"

namespace nw {

struct SolveResult {
    enum class Verdict { Won, TriviallyWon, Unproven, Broken };
    Verdict verdict = Verdict::Unproven;
    std::vector<std::string> scriptLines;  // the winning input script's events
    std::vector<Vector3> track;            // where the player walked in the winning run
    double winSeconds = 0;                 // game time of the win
    float routeLength = 0;                 // length of the walked track, units
    int candidates = 0;                    // candidate runs played
    double simulatedSeconds = 0;           // over all runs
    double wallSeconds = 0;
    std::string description;  // the steps of the winning plan, or why none
};

class LevelSolver {
public:
    LevelSolver(std::string assetsDir, int buildIndex, double budgetSeconds,
                double candidateSeconds);

    SolveResult Solve();
    // Called with one line per candidate played (for --verbose).
    void SetTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }

    // After Solve: the grid and the threats recorded with the player taken out at the start
    // (what the sight map draws), and the level's marks.
    const LevelGrid& GetGrid() const { return grid_; }
    const ThreatSchedule* GetBaseThreats() const { return baseThreats_.get(); }
    const LevelMarks& GetMarks() const { return marks_; }

private:
    struct Impl;
    std::string assetsDir_;
    int buildIndex_;
    double budgetSeconds_;
    double candidateSeconds_;
    LevelGrid grid_;
    LevelMarks marks_;
    std::function<void(const std::string&)> trace_;
    std::unique_ptr<ThreatSchedule> baseThreats_;
};

}  // namespace nw
