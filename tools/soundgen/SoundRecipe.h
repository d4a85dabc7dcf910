#pragma once
// Everything needed to synthesise one WAV file.

#include <string>
#include <vector>

#include "tools/soundgen/SoundLayer.h"

namespace nw::soundgen {

struct SoundRecipe {
    // How the end of a loopable sound joins its start.
    enum class Loop {
        None,       // a one-shot sound; its last milliseconds fade out
        Crossfade,  // continuous sound: what follows the end is faded into the start
        Wrap,       // sequenced sound: tails that ring past the end are added to the start
    };

    // Output file name, e.g. "shot.wav".
    std::string file;
    int sampleRate = 44100;
    // Length of the file in seconds (of one pass, for loops).
    float length = 0.5f;
    Loop loop = Loop::None;
    // Overlap used by Loop::Crossfade and Loop::Wrap, seconds.
    float loopOverlap = 0.1f;
    // Peak level the finished sound is scaled to, 0..1 of full scale.
    float peak = 0.9f;
    std::vector<SoundLayer> layers;
};

}  // namespace nw::soundgen
