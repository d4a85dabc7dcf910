#pragma once
// Adds the engine's subsystems for a run, in frame-hook order: input, UI, audio, physics.

#include <string>

#include "app/RunOptions.h"

namespace nw {

class Engine;

// Installs every subsystem; false with error set when an input script cannot be read.
bool InstallSubsystems(Engine& engine, const RunOptions& options, std::string& error);

}  // namespace nw
