#include "app/RunLength.h"

#include "platform/core/Time.h"

namespace nw {

RunLength::RunLength(const RunOptions& options, std::optional<double> defaultSeconds) {
    if (options.frames) {
        frames_ = static_cast<std::uint64_t>(*options.frames);
    } else {
        seconds_ = options.seconds ? options.seconds : defaultSeconds;
    }
}

bool RunLength::IsOver(std::uint64_t framesRun) const {
    if (frames_) return framesRun >= *frames_;
    // A hair of slack so that S seconds of 1/60 s frames do not run one frame too many from
    // rounding in the summed frame times.
    // Real run time: a paused game (time scale 0) still ends.
    return seconds_ && Time::GetUnscaledTimeExact() >= *seconds_ - 1e-9;
}

}  // namespace nw
