#pragma once
// Adds the engine's subsystems for a run, in frame-hook order: input, UI, audio, physics.

#include <memory>
#include <string>

#include "app/RunOptions.h"

namespace nw {

class AudioDevice;
class Engine;
class PointerProvider;

// Installs every subsystem. The pointer comes from the input script of options when there is
// one, else from pointer (null: no pointer input); audio null means the silent headless
// device. False with error set when the input script cannot be read.
bool InstallSubsystems(Engine& engine, const RunOptions& options,
                       std::unique_ptr<PointerProvider> pointer, std::unique_ptr<AudioDevice> audio,
                       std::string& error);
// The same for a headless run: no pointer but the script's, silent audio.
bool InstallSubsystems(Engine& engine, const RunOptions& options, std::string& error);

// Baked navigation meshes are kept in dataDir's "navmesh-cache" folder and read back for
// levels whose static geometry is unchanged; the meshes baked into the game's assets
// (assetsDir's "navmesh" folder, written by scripts/bake-navmeshes.sh) are read when the
// cache has none.
void KeepNavigationMeshesIn(Engine& engine, const std::string& dataDir,
                            const std::string& assetsDir);

}  // namespace nw
