#pragma once
// One named parameter of an animation controller, with its starting value.

#include <string>

#include "platform/animation/AnimatorParameterType.h"

namespace nw {

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // Starting value for the parameter's kind (triggers always start unset).
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

}  // namespace nw
