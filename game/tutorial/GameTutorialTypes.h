#pragma once
// Registration of the game's tutorial types: the level tutorial cycle ("LevelTutorialCycle")
// and its elements, the tutorial analytics adapter and the hack bubble spotlight.

namespace nw {

// Registers every type of game/tutorial (and the types they build on); later calls do nothing.
void RegisterGameTutorialTypes();

}  // namespace nw
