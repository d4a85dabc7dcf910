#pragma once
// Sets up a run (folders, preference store, log file, trace, engine, front end) and plays
// frames until the run's end. Returns the process exit status.

#include "app/RunOptions.h"

namespace nw {

int RunGame(const RunOptions& options);

// The assets folder used when --assets is not given: an installed one beside the binary,
// else the source tree's.
std::string GetDefaultAssetsDir();
// $XDG_DATA_HOME/nightwire, or ~/.local/share/nightwire.
std::string GetDefaultDataDir();

}  // namespace nw
