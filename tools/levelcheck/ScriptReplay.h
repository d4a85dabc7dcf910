#pragma once
// Replays a written input script with the nightwire executable itself, in a process of its
// own, to confirm that the script wins the level exactly as the solver saw it.

#include <string>

namespace nw {

// The nightwire executable next to this program, or empty when there is none.
std::string FindNightwireBinary();
// Runs `nightwire --headless --scene sceneName --input script --until-outcome` with a fresh
// data folder for at most seconds of game time; returns its exit status (0: won), or -1 with
// error set when it could not be started.
int ReplayScript(const std::string& binary, const std::string& assetsDir,
                 const std::string& sceneName, const std::string& script, double seconds,
                 std::string& error);

}  // namespace nw
