#pragma once
// The headless frame loop: fixed frame times, as fast as the machine runs them.

#include "app/RunOptions.h"

namespace nw {

class Engine;
class RunOutcome;

// A headless run without --frames or --seconds plays this much game time.
inline constexpr double kHeadlessDefaultSeconds = 20.0;
// ... and this much when it waits for the level's outcome.
inline constexpr double kUntilOutcomeDefaultSeconds = 120.0;

// Runs frames of the engine's fixed frame time until the run's length, until a scene fails
// to load (reported on standard error), or with --until-outcome until outcome is decided.
// With --stats prints the timing line at the end. Returns the exit status: 0, or 1 after a
// failure.
int RunHeadlessLoop(Engine& engine, const RunOptions& options, const RunOutcome& outcome);

}  // namespace nw
