#pragma once
// One voice of a sound recipe: an oscillator or noise source with a pitch glide, an amplitude
// envelope, optional vibrato/tremolo and one-pole filters. Layers of a recipe are summed.

#include "tools/soundgen/Waveform.h"

namespace nw::soundgen {

struct SoundLayer {
    Waveform wave = Waveform::Sine;
    // When the layer starts, seconds from the start of the sound.
    float start = 0.0f;
    // How long it lasts, envelope included, in seconds.
    float duration = 0.1f;
    // Pitch in Hz at the start; for noise, how often a new random value is drawn.
    float frequency = 440.0f;
    // Pitch in Hz at the end, reached by an exponential glide; 0 keeps the start pitch.
    float frequencyEnd = 0.0f;
    // Peak amplitude before the recipe is normalised.
    float gain = 1.0f;
    // Linear fade-in and fade-out at the layer's ends, seconds.
    float attack = 0.003f;
    float release = 0.01f;
    // Time constant of an exponential fall after the attack, seconds; 0 holds the level.
    float decay = 0.0f;
    // Fraction of a square wave's period spent high.
    float duty = 0.5f;
    // Pitch wobble: rate in Hz and depth as a fraction of the pitch.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;
    // Loudness wobble: rate in Hz and depth 0..1.
    float tremoloRate = 0.0f;
    float tremoloDepth = 0.0f;
    // One-pole filter cut-offs in Hz; 0 leaves the layer unfiltered.
    float lowpass = 0.0f;
    float highpass = 0.0f;
};

}  // namespace nw::soundgen
