#pragma once
// How long a run lasts: a number of frames, an amount of game time, or open-ended (until the
// window closes).

#include <cstdint>
#include <optional>

#include "app/RunOptions.h"

namespace nw {

class RunLength {
public:
    // --frames or --seconds of options; without either, defaultSeconds of game time (none:
    // the run never ends by itself).
    RunLength(const RunOptions& options, std::optional<double> defaultSeconds);

    // True once framesRun frames have run, or the engine's game time has reached the length;
    // checked before each frame.
    bool IsOver(std::uint64_t framesRun) const;

private:
    std::optional<std::uint64_t> frames_;
    std::optional<double> seconds_;
};

}  // namespace nw
