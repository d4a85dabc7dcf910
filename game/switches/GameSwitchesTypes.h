#pragma once
// Registration of the switch doors and trigger groups for level data.

namespace nw {

// Registers every type of game/switches with the type registry, after the hacking, level and
// guard types they build on; later calls do nothing.
void RegisterGameSwitchesTypes();

}  // namespace nw
