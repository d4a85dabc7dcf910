/*
 * Describes the animation enums, controller records and components to the type registry under text
 * names. One guarded function does it all, starting with the core types that the components build
 * on. The records describe a state machine that Animator plays; StatePose and StateMotion are
 * registered last.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateMotion.h"
#include "platform/animation/StatePose.h"
#include "platform/animation/WrapMode.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"

namespace nw {

void RegisterAnimationTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Component must exist in the registry before Animator and StateMotion name it as their base.
    RegisterCoreTypes();

    // The numbers are written out here rather than taken from the enumerators, so renumbering the
    // enum requires the same change in this list.
    RegisterEnum<AnimatorParameterType>("AnimatorParameterType",
                                        {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}});
    RegisterEnum<AnimatorConditionMode>("AnimatorConditionMode", {{"Trigger", 0},
                                                                  {"If", 1},
                                                                  {"IfNot", 2},
                                                                  {"Greater", 3},
                                                                  {"Less", 4},
                                                                  {"Equals", 5},
                                                                  {"NotEqual", 6}});
    // Once and Clamp share the value 1, so both names read as the same mode and the number alone
    // cannot tell which was written. The values are not consecutive.
    RegisterEnum<WrapMode>("WrapMode", {{"Default", 0},
                                        {"Once", 1},
                                        {"Clamp", 1},
                                        {"Loop", 2},
                                        {"PingPong", 4},
                                        {"ClampForever", 8}});

    // Which default counts depends on type: Animator::Bind ignores defaultBool unless the type is
    // Bool, so a trigger cannot start set.
    RegisterType<AnimatorParameter>("AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
    RegisterType<AnimatorCondition>("AnimatorCondition")
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
    // The animator divides elapsed time by length to get normalized time. An empty speedParameter
    // means that no parameter scales the speed.
    RegisterType<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("pose", &AnimatorState::pose);
    // The duration is the cross-fade in the time unit of the frame delta, whereas exitTime is a
    // fraction of the state's length and counts only with hasExitTime. The canTransitionToSelf
    // flag matters only for transitions that may start from any state.
    RegisterType<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("duration", &AnimatorTransition::duration)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);

    // Holds parameter defaults only; the live values sit in each Animator, so animators sharing a
    // controller do not affect one another's parameters.
    RegisterType<AnimatorController, Asset>("AnimatorController")
        .Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions)
        .Field("defaultState", &AnimatorController::defaultState);

    // The controller field maps to the member itself, so a write through it bypasses
    // SetController; EnsureBound notices the different controller at the next use and binds again.
    RegisterType<Animator, Component>("Animator")
        .Field("controller", &Animator::controller_)
        .Field("speed", &Animator::speed_)
        .Field("OnStateEntered", &Animator::OnStateEntered)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("Play", &Animator::Play);

    RegisterType<StatePose>("StatePose")
        .Field("state", &StatePose::state)
        .Field("position", &StatePose::position)
        .Field("rotation", &StatePose::rotation);
    // Derives from Component like Animator, and so also relies on the core registration above.
    RegisterType<StateMotion, Component>("StateMotion")
        .Field("animator", &StateMotion::animator)
        .Field("part", &StateMotion::part)
        .Field("poses", &StateMotion::poses);
}

}  // namespace nw
