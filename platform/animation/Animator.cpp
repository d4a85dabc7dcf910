/*
 * Plays an AnimatorController's state machine for one entity. Each frame Update calls Step, which
 * advances time, runs the cross-fade and takes at most one transition; Enter performs each state
 * change and raises OnStateEntered. Parameter setters only store values, which the transition
 * conditions read in a later Step. Most entry points first call EnsureBound, which keeps the
 * parameter values and state indices in line with the controller, since those indices mean nothing
 * for another one.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"

namespace nw {

namespace {
// Has static lifetime because the name getters return references, even when there is no state to
// name.
const std::string kEmpty;
}

void Animator::SetController(AnimatorController* controller) {
    controller_ = controller;
    // Forgetting the binding forces a fresh one even if the same controller is passed again: its
    // parameters return to their defaults and its default state is entered anew.
    bound_ = nullptr;
    EnsureBound();
}

bool Animator::EnsureBound() {
    AnimatorController* c = controller_.Get();
    if (!c) {
        // Reached with a binding still recorded when the controller reference has become null
        // since the last use; the indices must not outlive the tables they point into.
        if (bound_) {
            bound_ = nullptr;
            values_.clear();
            current_ = previous_ = -1;
            normalizedTime_ = 0;
        }
        return false;
    }
    // Comes before the comparison so that, if preparing changes the generation, this same call
    // notices it. The generation test catches a controller whose address is unchanged but whose
    // tables are not.
    c->EnsurePrepared();
    if (c != bound_ || c->generation_ != boundGeneration_) Bind();
    return true;
}

void Animator::Bind() {
    AnimatorController& c = *controller_.Get();
    // The binding is recorded before Enter runs at the end, so a listener that calls back into
    // this animator finds it bound instead of starting Bind again.
    bound_ = &c;
    boundGeneration_ = c.generation_;
    // One value per controller parameter at the same index, which lets a parameter index address
    // both lists.
    values_.assign(c.parameters.size(), ParameterValue{});
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        const AnimatorParameter& p = c.parameters[i];
        values_[i].f = p.defaultFloat;
        values_[i].i = p.defaultInt;
        // Triggers always start unset: a default only makes sense for bools.
        values_[i].b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    }
    current_ = previous_ = -1;
    normalizedTime_ = 0;
    int first = c.GetDefaultStateIndex();
    // Without a default state current_ stays -1, and Step does nothing until Play enters a state.
    if (first >= 0) Enter(first, 0);
}

// Keeps per-frame calls from flooding the log. Callers build different keys for a missing
// controller, name or type, so one problem does not silence another. Binding a new controller does
// not clear the set.
void Animator::WarnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) Log::Warning(message, this);
}

// Turns a name into an index for values_, or -1 after a warning. Setters then write nothing and
// getters return zero or false. No conversion takes place: asking for a Float by the name of an
// Int parameter fails.
int Animator::Lookup(const std::string& name, AnimatorParameterType wanted, bool allowTrigger) {
    if (!EnsureBound()) {
        WarnOnce("-" + name, fmt::format("Animator on \"{}\" has no controller; parameter \"{}\" "
                                         "ignored",
                                         GetEntity().GetPath(), name));
        return -1;
    }
    int p = bound_->FindParameter(name);
    if (p < 0) {
        WarnOnce(name, fmt::format("Animator on \"{}\": parameter \"{}\" does not exist",
                                   GetEntity().GetPath(), name));
        return -1;
    }
    AnimatorParameterType type = bound_->parameters[p].type;
    if (type != wanted && !(allowTrigger && type == AnimatorParameterType::Trigger)) {
        WarnOnce(name + "/" + ToString(wanted),
                 fmt::format("Animator on \"{}\": parameter \"{}\" is a {}, not a {}",
                             GetEntity().GetPath(), name, ToString(type), ToString(wanted)));
        return -1;
    }
    return p;
}

void Animator::SetTrigger(const std::string& name) {
    int p = Lookup(name, AnimatorParameterType::Trigger, false);
    // The flag stays set across frames until a transition that tests it is taken, ResetTrigger or
    // SetBool clears it, or the animator binds again.
    if (p >= 0) values_[p].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    int p = Lookup(name, AnimatorParameterType::Trigger, false);
    if (p >= 0) values_[p].b = false;
}

bool Animator::IsTriggerSet(const std::string& name) {
    int p = Lookup(name, AnimatorParameterType::Trigger, false);
    return p >= 0 && values_[p].b;
}

void Animator::SetFloat(const std::string& name, float value) {
    int p = Lookup(name, AnimatorParameterType::Float, false);
    if (p >= 0) values_[p].f = value;
}

float Animator::GetFloat(const std::string& name) {
    int p = Lookup(name, AnimatorParameterType::Float, false);
    return p >= 0 ? values_[p].f : 0.0f;
}

void Animator::SetBool(const std::string& name, bool value) {
    // Triggers are accepted here because both kinds keep their value in b.
    int p = Lookup(name, AnimatorParameterType::Bool, true);
    if (p >= 0) values_[p].b = value;
}

bool Animator::GetBool(const std::string& name) {
    int p = Lookup(name, AnimatorParameterType::Bool, true);
    return p >= 0 && values_[p].b;
}

void Animator::SetInt(const std::string& name, int value) {
    int p = Lookup(name, AnimatorParameterType::Int, false);
    if (p >= 0) values_[p].i = value;
}

int Animator::GetInt(const std::string& name) {
    int p = Lookup(name, AnimatorParameterType::Int, false);
    return p >= 0 ? values_[p].i : 0;
}

bool Animator::HasParameter(const std::string& name) {
    // Bypasses Lookup, so probing for an optional parameter logs no warning.
    return EnsureBound() && bound_->FindParameter(name) >= 0;
}

void Animator::Play(const std::string& stateName) {
    if (!EnsureBound()) {
        WarnOnce("-state " + stateName,
                 fmt::format("Animator on \"{}\" has no controller; state \"{}\" not played",
                             GetEntity().GetPath(), stateName));
        return;
    }
    int s = bound_->FindState(stateName);
    if (s < 0) {
        WarnOnce("state " + stateName,
                 fmt::format("Animator on \"{}\": state \"{}\" does not exist",
                             GetEntity().GetPath(), stateName));
        return;
    }
    // Zero cross-fade makes the switch immediate. Playing the current state restarts it and raises
    // the event again.
    Enter(s, 0);
}

const std::string& Animator::GetCurrentStateName() {
    if (!EnsureBound() || current_ < 0) return kEmpty;
    return bound_->states[current_].name;
}

bool Animator::IsInState(const std::string& stateName) {
    return EnsureBound() && current_ >= 0 && bound_->states[current_].name == stateName;
}

const std::string& Animator::GetCurrentPose() {
    if (!EnsureBound() || current_ < 0) return kEmpty;
    return bound_->states[current_].pose;
}

const std::string& Animator::GetPreviousStateName() const {
    // Being const, this cannot call EnsureBound and answers from the last binding. The name is
    // empty unless a cross-fade is running.
    if (!bound_ || previous_ < 0) return kEmpty;
    return bound_->states[previous_].name;
}

float Animator::GetTransitionWeight() const {
    if (previous_ < 0 || fadeDuration_ <= 0) return 1.0f;
    // The share of the current state in the blend: 0.1 elapsed of a 0.4 fade gives 0.25. Without a
    // fade it is 1.
    return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

void Animator::Enter(int state, float crossFade) {
    // Only two states ever blend: entering a third during a fade drops the older one. The first
    // state after binding never fades in, as current_ is -1 then.
    previous_ = (crossFade > 0 && current_ >= 0) ? current_ : -1;
    fadeDuration_ = crossFade;
    fadeElapsed_ = 0;
    current_ = state;
    normalizedTime_ = 0;
    // A copy: a listener may swap the controller and free the name's storage.
    std::string name = bound_->states[state].name;
    OnStateEntered.Invoke(name);
}

// Multiplies the state's speed, the animator's speed and, if named, a Float parameter: 1.5 * 2 *
// 0.5 gives 1.5. A missing or non-Float parameter is ignored.
float Animator::StateRate(int state) const {
    const AnimatorState& s = bound_->states[state];
    float rate = s.speed * speed_;
    if (!s.speedParameter.empty()) {
        int p = bound_->FindParameter(s.speedParameter);
        if (p >= 0 && bound_->parameters[p].type == AnimatorParameterType::Float) {
            rate *= values_[p].f;
        }
    }
    return rate;
}

// All conditions must hold, so an empty list counts as true and leaves the decision to the exit
// time, if there is one.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const AnimatorController::Condition& c : t.conditions) {
        const ParameterValue& v = values_[c.parameter];
        bool isInt = bound_->parameters[c.parameter].type == AnimatorParameterType::Int;
        // Integers are compared as floats, since the threshold serves both kinds.
        float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::Trigger:
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Step(float dt) {
    if (!EnsureBound() || current_ < 0) return;
    const AnimatorState& state = bound_->states[current_];
    // Half a second at rate 1 in a state of length 2 adds 0.25. Looping states are not wrapped, so
    // the whole part counts finished loops and an exit time of 2.5 falls midway through the third.
    // Other states stop at 1, where a larger exit time is never met.
    normalizedTime_ += dt * StateRate(current_) / state.length;
    if (!state.loop) normalizedTime_ = std::clamp(normalizedTime_, 0.0f, 1.0f);
    if (previous_ >= 0) {
        // The fade runs on plain frame time, unaffected by the speeds that scale the state.
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) previous_ = -1;
    }

    // List order is priority: the first transition that passes every test wins, and the rest wait
    // for the next Step.
    for (const AnimatorController::Transition& t : bound_->GetTransitions()) {
        // A negative from matches any current state. Only such transitions are checked against
        // re-entering the current state; one that names its source may lead back to it.
        if (t.from >= 0 && t.from != current_) continue;
        if (t.from < 0 && t.to == current_ && !t.data->canTransitionToSelf) continue;
        if (t.data->hasExitTime && normalizedTime_ < t.data->exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Only the transition taken consumes its triggers; those of rejected ones stay set.
        // Clearing comes before Enter so that a trigger set by a listener survives.
        for (const AnimatorController::Condition& c : t.conditions) {
            if (bound_->parameters[c.parameter].type == AnimatorParameterType::Trigger) {
                values_[c.parameter].b = false;
            }
        }
        // Enter may run listeners that change the controller; t is not used afterwards.
        Enter(t.to, t.data->duration);
        // Leaving the loop is also required because a listener may have replaced the list being
        // walked.
        break;
    }
}

void Animator::Awake() {
    // Enters the default state and raises its event now rather than at the first Update, unless an
    // earlier call has already bound the animator.
    EnsureBound();
}

void Animator::Update() {
    Step(Time::GetDeltaTime());
}

}  // namespace nw
