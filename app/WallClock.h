#pragma once
// Wall-clock time for pacing frames and timing them (never for game logic).

#include <chrono>

namespace nw {

// Seconds on a steady clock with an arbitrary origin.
inline double GetWallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace nw
