#pragma once
// The checks a level scene must pass before anyone plays it: the entities every level needs,
// patrol points, distraction points and spawns on the navigation mesh, the win area reachable
// from the spawn, and layers used as the layer table in docs/level-format.md says.

#include <string>
#include <vector>

#include "tools/levelcheck/Finding.h"

namespace nw {

class Engine;

// Checks the engine's active scene, loaded but not yet started. file names the scene in the
// findings. The checks bake a navigation mesh of their own with every moving part (door leaves
// and other StateMotion parts) left out, so a closed door does not count as a wall; they
// deactivate those parts to do so, and the scene is not meant to be played afterwards.
std::vector<Finding> RunStaticChecks(Engine& engine, const std::string& file);

}  // namespace nw
