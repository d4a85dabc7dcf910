#pragma once
// Registers the animation types (Animator, AnimatorController and its records and enums)
// and the animation wrap modes with the reflection registry. Safe to call more than once.

namespace nw {

void RegisterAnimationTypes();

}  // namespace nw
