#pragma once
// One condition of a transition: a parameter tested by a mode against a threshold.

#include <string>

#include "platform/animation/AnimatorConditionMode.h"

namespace nw {

struct AnimatorCondition {
    // Name of a declared parameter.
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    // Compared with floats and ints by Greater, Less, Equals and NotEqual.
    float threshold = 0;
};

}  // namespace nw
