#pragma once
// Registers the UI model's components and enumerations with the reflection registry (and the
// input module's). Safe to call more than once.

namespace nw {

void RegisterUiTypes();

}  // namespace nw
