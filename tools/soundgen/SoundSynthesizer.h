#pragma once
// Renders sound recipes to 16-bit samples. Output depends only on the recipe: noise comes
// from a generator seeded by the file name, so every run writes the same bytes.

#include <cstdint>
#include <vector>

#include "tools/soundgen/SoundRecipe.h"

namespace nw::soundgen {

// Mono samples of recipe, round(length * sampleRate) of them, peak-normalised to recipe.peak.
std::vector<std::int16_t> Synthesize(const SoundRecipe& recipe);

}  // namespace nw::soundgen
