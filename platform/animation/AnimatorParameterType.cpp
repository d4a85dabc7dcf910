/*
 * Turns a parameter kind into text for the mode mismatch messages of AnimatorController, with "?"
 * for a value outside the enumerators.
 */
#include "platform/animation/AnimatorParameterType.h"

namespace nw {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

}  // namespace nw
