#pragma once
// Registration of the trigger volume type for level data.

namespace nw {

// Registers every type of game/triggers with the type registry; later calls do nothing.
void RegisterGameTriggersTypes();

}  // namespace nw
