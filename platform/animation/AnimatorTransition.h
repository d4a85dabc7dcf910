#pragma once
// A transition between states: taken when every condition holds (and, with an exit time,
// once the source state has run far enough).

#include <string>
#include <vector>

#include "platform/animation/AnimatorCondition.h"

namespace nw {

struct AnimatorTransition {
    // Source state name, or "Any" for every state.
    std::string from = "Any";
    // Target state name.
    std::string to;
    // All must hold; an empty list always holds.
    std::vector<AnimatorCondition> conditions;
    // Cross-fade time in seconds (reported to renderers; the new state starts at once).
    float duration = 0;
    // With an exit time the transition waits until the source's normalized time reaches it.
    bool hasExitTime = false;
    float exitTime = 1;
    // An "Any" transition may re-enter the current state only when this is set.
    bool canTransitionToSelf = false;
};

}  // namespace nw
