#pragma once
// Picks the audio device of a run.

#include <memory>

#include "app/RunOptions.h"

namespace nw {

class AudioDevice;

// With --audio-out, an OpenAL device that renders the mix on the game clock into that WAV
// file (headless runs too); otherwise in a real-time window run the sound card through
// OpenAL, and else (headless, or a --screenshot run) null: the silent headless device. When
// OpenAL cannot open, a warning is logged and null is returned, so the run goes on silently.
std::unique_ptr<AudioDevice> OpenAudioOutput(const RunOptions& options, bool window);

}  // namespace nw
