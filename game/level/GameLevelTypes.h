#pragma once
// Registration of the level-play types (level manager, outcome screen, characters, input and
// follow camera) for level data.

namespace nw {

// Registers every type of game/level with the type registry; later calls do nothing.
void RegisterGameLevelTypes();

}  // namespace nw
