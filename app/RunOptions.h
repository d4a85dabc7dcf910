#pragma once
// What a run of nightwire was asked to do, from the command line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace nw {

struct RunOptions {
    bool headless = false;
    std::string assetsDir;  // empty: the installed or source assets folder
    std::string dataDir;    // empty: the XDG data folder
    std::uint32_t seed = 0;
    std::optional<int> frames;      // stop after this many frames
    std::optional<double> seconds;  // stop after this much game time
    std::string traceFile;
    std::optional<int> level;    // start at this level number
    std::string scene;           // start in the build-list scene of this name instead
    bool untilOutcome = false;   // end at the first win or loss; the exit status tells which
    bool describeTypes = false;  // print the registered types as Markdown and exit
    bool debugOverlay = false;   // window: start with the debug overlay (F1) shown
    bool inspector = false;      // window: start with the entity inspector (F2) shown
    std::string inspect;         // window: the entity path the inspector starts on (shows it)
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool screenGiven = false;  // --screen was given (a window then opens at that size)
    // --safe-area: the screen's safe area in pixels (x, y, width, height from the lower-left
    // corner), as a phone with a notch reports it; the whole screen when not given.
    std::optional<std::array<float, 4>> safeArea;
    std::string inputFile;
    std::string screenshotFile;  // PNG of the run's last frame (needs a window)
    std::string audioOutFile;    // WAV of the mixed sound, rendered on the game clock
    bool stats = false;          // print frame timings
};

}  // namespace nw
