/*
 * Checks an animation controller's data and resolves the names in it to indices. Prepare goes
 * through parameters, states, the default state and then transitions, gathering problems instead
 * of stopping at the first. GetDefaultStateIndex and GetTransitions run it on demand, while
 * FindState and FindParameter search the raw data and need no preparation. Resolved transitions
 * point into the public transitions vector, so a change to that vector calls for Invalidate before
 * the tables are used again.
 */
#include "platform/animation/AnimatorController.h"

#include <fmt/format.h>

#include "platform/base/Log.h"

namespace nw {

namespace {

// A Trigger parameter accepts Trigger, If and IfNot, a Bool just If and IfNot, and Float or Int
// the four comparisons.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::Trigger:
            return type == T::Trigger;
        case M::If:
        case M::IfNot:
            return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less:
        case M::Equals:
        case M::NotEqual:
            return type == T::Float || type == T::Int;
    }
    return false;
}

}  // namespace

// Each call makes the running Prepare return false, since its result is whether errors_ stayed
// empty.
void AnimatorController::Problem(const std::string& where, const std::string& what) {
    std::string name = GetPath().empty() ? std::string("animator controller") : GetPath();
    errors_.push_back(fmt::format("{}: {}: {}", name, where, what));
    Log::Error(errors_.back(), this);
}

bool AnimatorController::Prepare() {
    // Set even though checks may fail below; otherwise EnsurePrepared would repeat them and log
    // the same problems on each use.
    prepared_ = true;
    ++generation_;
    errors_.clear();
    resolved_.clear();
    defaultIndex_ = -1;

    for (std::size_t i = 0; i < parameters.size(); ++i) {
        std::string where = fmt::format("parameter {}", i);
        if (parameters[i].name.empty()) Problem(where, "has no name");
        // Looking at earlier entries alone reports a clash at the later one. A name used three
        // times gives three messages: one for the second entry, two for the third.
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].name == parameters[i].name && !parameters[i].name.empty()) {
                Problem(where, fmt::format("\"{}\" is declared twice", parameters[i].name));
            }
        }
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        std::string where = fmt::format("state {} (\"{}\")", i, s.name);
        if (s.name.empty()) Problem(where, "has no name");
        if (s.name == "Any") Problem(where, "\"Any\" is reserved for transitions from every state");
        // Written as a negation so that NaN, which fails every ordered comparison, is refused too.
        if (!(s.length > 0))
            Problem(where, fmt::format("length must be above 0, got {}", s.length));
        for (std::size_t j = 0; j < i; ++j) {
            if (states[j].name == s.name && !s.name.empty()) Problem(where, "name is used twice");
        }
        if (!s.speedParameter.empty()) {
            int p = FindParameter(s.speedParameter);
            if (p < 0 || parameters[p].type != AnimatorParameterType::Float) {
                Problem(where, fmt::format("speed parameter \"{}\" is not a Float parameter",
                                           s.speedParameter));
            }
        }
    }

    if (!defaultState.empty()) {
        defaultIndex_ = FindState(defaultState);
        if (defaultIndex_ < 0) {
            Problem("defaultState", fmt::format("unknown state \"{}\"", defaultState));
        }
    }
    // Also covers an unknown defaultState: the error is recorded, yet playback still has a state
    // to begin in.
    if (defaultIndex_ < 0 && !states.empty()) defaultIndex_ = 0;

    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        std::string where = fmt::format("transition {} ({} -> {})", i, t.from, t.to);
        bool ok = true;
        Transition r{-1, -1, &t, {}};
        // "Any" and an unknown source both leave from at -1; ok keeps the unknown one from passing
        // as a transition from every state.
        if (t.from != "Any") {
            r.from = FindState(t.from);
            if (r.from < 0) {
                Problem(where, fmt::format("unknown state \"{}\"", t.from));
                ok = false;
            }
        }
        r.to = FindState(t.to);
        if (r.to < 0) {
            Problem(where, fmt::format("unknown state \"{}\"", t.to));
            ok = false;
        }
        for (std::size_t c = 0; c < t.conditions.size(); ++c) {
            const AnimatorCondition& cond = t.conditions[c];
            int p = FindParameter(cond.parameter);
            if (p < 0) {
                Problem(where,
                        fmt::format("condition {}: unknown parameter \"{}\"", c, cond.parameter));
                ok = false;
                // Goes on with the next condition so that one run reports all the bad ones.
                continue;
            }
            if (!ModeFits(cond.mode, parameters[p].type)) {
                Problem(where, fmt::format("condition {}: mode {} does not fit {} parameter \"{}\"",
                                           c, ToString(cond.mode), ToString(parameters[p].type),
                                           cond.parameter));
                ok = false;
                continue;
            }
            r.conditions.push_back(Condition{p, cond.mode, cond.threshold});
        }
        // Data order survives but positions may shift: if the second of three transitions is
        // broken, resolved_ holds the first and third at 0 and 1.
        if (ok) resolved_.push_back(std::move(r));
    }
    return errors_.empty();
}

// With duplicate names the lowest index wins.
int AnimatorController::FindState(std::string_view name) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::GetDefaultStateIndex() {
    EnsurePrepared();
    return defaultIndex_;
}

const std::vector<AnimatorController::Transition>& AnimatorController::GetTransitions() {
    EnsurePrepared();
    return resolved_;
}

}  // namespace nw
