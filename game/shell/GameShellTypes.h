#pragma once
// Registers the types of the game's screens around play with the type registry.

namespace nw {

// Safe to call more than once; registers the level, guards, hacking and services types first.
void RegisterGameShellTypes();

}  // namespace nw
