/*
 * Turns a condition mode into the fixed text that AnimatorController puts into its error messages.
 */
#include "platform/animation/AnimatorConditionMode.h"

namespace nw {

const char* ToString(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::Trigger:
            return "Trigger";
        case AnimatorConditionMode::If:
            return "If";
        case AnimatorConditionMode::IfNot:
            return "IfNot";
        case AnimatorConditionMode::Greater:
            return "Greater";
        case AnimatorConditionMode::Less:
            return "Less";
        case AnimatorConditionMode::Equals:
            return "Equals";
        case AnimatorConditionMode::NotEqual:
            return "NotEqual";
    }
    // Reached by a value outside the enumerators, such as a cast number, which then prints as a
    // question mark.
    return "?";
}

}  // namespace nw
