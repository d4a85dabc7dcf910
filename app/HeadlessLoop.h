#pragma once
// The headless frame loop: fixed frame times, as fast as the machine runs them.

#include "app/RunOptions.h"

namespace nw {

class Engine;

// A headless run without --frames or --seconds plays this much game time.
inline constexpr double kHeadlessDefaultSeconds = 20.0;

// Runs frames of the engine's fixed frame time until the run's length, or until a scene fails
// to load (reported on standard error). With --stats prints the timing line at the end.
// Returns the exit status: 0, or 1 after a failure.
int RunHeadlessLoop(Engine& engine, const RunOptions& options);

}  // namespace nw
