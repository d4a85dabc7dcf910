#pragma once
// Reads sound recipes from a small line-based text table:
//
//   sound shot.wav length=0.32 peak=0.95          starts a recipe (keys: rate length loop
//                                                 overlap peak; loop=none|crossfade|wrap)
//     noise dur=0.3 freq=white decay=0.045        adds a layer to it: a waveform (sine square
//     sine at=0.1 dur=0.14 freq=160>45            saw triangle noise) and keys at dur freq
//                                                 gain attack release decay duty
//                                                 vibrato=RATE:DEPTH tremolo=RATE:DEPTH
//                                                 lowpass highpass
//
// freq takes Hz, a note name (A4, C#5, Eb3), "white" (noise drawn every sample) and an
// optional glide target after '>'. '#' starts a comment unless it follows a note letter.

#include <string>
#include <string_view>
#include <vector>

#include "tools/soundgen/SoundRecipe.h"

namespace nw::soundgen {

// Appends the recipes of text to recipes. On a bad line returns false with error set to
// "line N: <problem>"; recipes then holds those read before it.
bool ParseSoundRecipes(std::string_view text, std::vector<SoundRecipe>* recipes,
                       std::string* error);

// Frequency in Hz of a note name such as "A4" (440), "C#5" or "Eb3"; 0 if it is not one.
float NoteFrequency(std::string_view name);

}  // namespace nw::soundgen
