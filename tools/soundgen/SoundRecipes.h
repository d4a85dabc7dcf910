#pragma once
// The game's sound effects and music loop, as synthesis recipes.

#include <string>
#include <vector>

#include "tools/soundgen/SoundRecipe.h"

namespace nw::soundgen {

// Every recipe the generator writes, in a fixed order. False, with error set, only if the
// built-in table is malformed.
bool GetSoundRecipes(std::vector<SoundRecipe>* recipes, std::string* error);

}  // namespace nw::soundgen
