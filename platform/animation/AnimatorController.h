#pragma once
// An animation controller asset: parameters, states and transitions described in data
//   {"type": "AnimatorController", "parameters": [{"name": "Run", "type": "Trigger"}],
//    "states": [{"name": "Idle", "length": 1, "loop": true}],
//    "transitions": [{"from": "Any", "to": "Run",
//                     "conditions": [{"parameter": "Run", "mode": "Trigger"}]}],
//    "defaultState": "Idle"}
// Many animators share one controller; each keeps its own parameter values and state.

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorParameter.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorTransition.h"
#include "platform/core/Asset.h"

namespace nw {

class AnimatorController final : public Asset {
public:
    // The data as read; call Invalidate after changing it from code.
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    // Checked in this order each step; the first that holds is taken.
    std::vector<AnimatorTransition> transitions;
    // State entered first; the first state when empty.
    std::string defaultState;

    // Checks the data and builds the lookup tables used by animators. Each problem is logged
    // once as an error naming the controller and the entry; broken transitions are left out.
    // Returns true when the data is clean. Animators call it on first use.
    bool Prepare();
    // True once Prepare ran after the last Invalidate.
    bool IsPrepared() const { return prepared_; }
    // Marks the tables stale after the data was changed from code; the next use re-prepares
    // (animators using the controller start over from the default state).
    void Invalidate() { prepared_ = false; }
    // Problems found by the last Prepare.
    const std::vector<std::string>& GetErrors() const { return errors_; }

    // Index of the state or parameter named name, or -1.
    int FindState(std::string_view name);
    int FindParameter(std::string_view name);
    // Index of the state entered first, or -1 when there are no states.
    int GetDefaultStateIndex();

private:
    friend class Animator;
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        const AnimatorTransition* data;
        std::vector<Condition> conditions;
    };
    // Resolved transitions in data order (prepares when needed).
    const std::vector<Transition>& GetTransitions();
    void EnsurePrepared() {
        if (!prepared_) Prepare();
    }
    void Problem(const std::string& where, const std::string& what);

    bool prepared_ = false;
    unsigned generation_ = 0;  // counts Prepare runs, so animators notice new tables
    std::vector<std::string> errors_;
    std::vector<Transition> resolved_;
    int defaultIndex_ = -1;
};

}  // namespace nw
