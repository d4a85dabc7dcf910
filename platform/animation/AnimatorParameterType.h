#pragma once
// Kinds of animation controller parameters.

namespace nw {

// A trigger is a bool that a transition resets when it fires on it.
enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

// Name of a parameter kind for messages ("Float", "Int", "Bool", "Trigger").
const char* ToString(AnimatorParameterType type);

}  // namespace nw
