#pragma once
// Plays an animation controller on its entity: keeps the parameter values, the current
// state and its normalized time, and each frame takes the first transition (in data order)
// whose conditions hold. Triggers stay set until a transition consumes them or they are
// reset. Unknown parameter names are ignored with one warning per name.

#include <set>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Animator : public Component {
public:
    // Raised with the state's name whenever a state is entered (the default state too).
    StringEvent OnStateEntered;

    // The controller played (level data: "controller": {"asset": "..."}).
    AnimatorController* GetController() const { return controller_.Get(); }
    // Plays controller from its default state with fresh parameter values.
    void SetController(AnimatorController* controller);
    // Overall playback rate (1 by default).
    float GetSpeed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Sets a trigger; it stays set until a transition consumes it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // True while the trigger is set and not yet consumed.
    bool IsTriggerSet(const std::string& name);
    void SetFloat(const std::string& name, float value);
    // Value of a float parameter (0 for an unknown name).
    float GetFloat(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name);
    void SetInt(const std::string& name, int value);
    int GetInt(const std::string& name);
    // True when the controller declares a parameter of that name (any kind).
    bool HasParameter(const std::string& name);

    // Jumps to a state at once (normalized time 0); an unknown name is warned about once.
    void Play(const std::string& stateName);
    // Name of the current state (empty without a controller or states).
    const std::string& GetCurrentStateName();
    bool IsInState(const std::string& stateName);
    // Progress through the current state in passes of its length: grows past 1 for looping
    // states (the whole part counts the passes), stops at 1 for the others.
    float GetNormalizedTime() const { return normalizedTime_; }
    // Pose named by the current state (empty when it names none).
    const std::string& GetCurrentPose();
    // True while the cross-fade into the current state runs.
    bool IsInTransition() const { return previous_ >= 0; }
    // State faded out of during a cross-fade (empty otherwise).
    const std::string& GetPreviousStateName() const;
    // Weight of the current state during a cross-fade, 0..1 (1 when none runs).
    float GetTransitionWeight() const;

    // Advances the animator by dt seconds and takes at most one transition.
    void Step(float dt);

    // Binds the controller and enters its default state.
    void Awake() override;
    // Steps by the frame time.
    void Update() override;

private:
    friend void RegisterAnimationTypes();
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    // Binds the controller when it is new or was re-prepared; false without a usable one.
    bool EnsureBound();
    void Bind();
    // Parameter index for a set/get of kind wanted, warning once on unknown names and kinds.
    int Lookup(const std::string& name, AnimatorParameterType wanted, bool allowTrigger);
    void WarnOnce(const std::string& key, const std::string& message);
    void Enter(int state, float crossFade);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    float StateRate(int state) const;

    Ref<AnimatorController> controller_;
    float speed_ = 1;

    AnimatorController* bound_ = nullptr;
    unsigned boundGeneration_ = 0;
    std::vector<ParameterValue> values_;
    int current_ = -1;
    float normalizedTime_ = 0;
    int previous_ = -1;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    std::set<std::string> warned_;
};

}  // namespace nw
