#pragma once
// How an OpenAL audio device is opened.

#include <string>

namespace nw {

struct AudioOutputOptions {
    // Output device to open by its OpenAL name; empty opens the system default.
    std::string deviceName;
    // When not empty, nothing goes to a sound card: the mixed output is rendered in step with
    // the game clock (each Update renders dt seconds) and written to this WAV file, which is
    // completed when the device is destroyed.
    std::string waveFilePath;
    // Sample rate of the written WAV file (stereo, 16-bit).
    int waveSampleRate = 44100;
};

}  // namespace nw
