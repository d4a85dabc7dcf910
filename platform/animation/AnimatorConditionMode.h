#pragma once
// How a transition condition tests its parameter.

namespace nw {

// Trigger: the trigger is set (and is consumed when the transition fires). If / IfNot: a bool
// (or trigger) is true / false. Greater / Less: a float or int compared with the threshold.
// Equals / NotEqual: an int (or float) compared with the threshold.
enum class AnimatorConditionMode {
    Trigger = 0,
    If = 1,
    IfNot = 2,
    Greater = 3,
    Less = 4,
    Equals = 5,
    NotEqual = 6
};

// Name of a mode for messages.
const char* ToString(AnimatorConditionMode mode);

}  // namespace nw
