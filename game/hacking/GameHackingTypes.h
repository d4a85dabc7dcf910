#pragma once
// Registration of the hacking types (hackables, clickables, hacking panels and their pool) for
// level data.

namespace nw {

// Registers every type of game/hacking with the type registry; later calls do nothing.
void RegisterGameHackingTypes();

}  // namespace nw
