#pragma once
// Shape of an oscillator in a sound recipe.

namespace nw::soundgen {

enum class Waveform {
    Sine,
    Square,  // duty cycle set per layer
    Saw,     // rising ramp
    Triangle,
    Noise,  // random values held for 1/frequency seconds (white noise at high rates)
};

}  // namespace nw::soundgen
