#pragma once
// Registers the input module's enumerations with the reflection registry. Safe to call more
// than once.

namespace nw {

void RegisterInputTypes();

}  // namespace nw
