#pragma once
// Registration of the guards and surveillance types for level data.

namespace nw {

// Registers every type of game/guards with the type registry; later calls do nothing.
void RegisterGameGuardsTypes();

}  // namespace nw
