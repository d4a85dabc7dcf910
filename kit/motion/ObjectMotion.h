#pragma once
// Base of the cyclic motions: repeats a cycle of cycleDuration seconds, eased and clamped by
// the kind, as a loop (starting over from the start) or a ping-pong (back and forth), with a
// random pause before every cycle. It never returns to its normal state by itself.

#include "kit/motion/EasingType.h"
#include "kit/utilities/FloatRange.h"
#include "platform/animation/WrapMode.h"
#include "platform/core/Component.h"

namespace nw {

class ObjectMotion : public Component {
public:
    // Start when the component is enabled.
    bool playWhenEnabled = true;
    // Loop, PingPong, or anything else for one cycle only.
    WrapMode wrapMode = WrapMode::PingPong;
    // Easing of each cycle.
    EasingType easingType{MotionType::EaseInOut, std::make_shared<EasingEquationsParameters>()};
    // Seconds per cycle.
    float cycleDuration = 0.5f;
    // Pause before the first cycle, drawn at random.
    FloatRange firstCycleDelay;
    // Pause before each further cycle, drawn anew each time.
    FloatRange newCyclesDelay;
    // The running cycle.
    RoutineHandle motionEnum;

    // Nothing when the entity is not active in the scene; otherwise stops the running cycle
    // and starts the first one after a pause drawn from firstCycleDelay.
    void Play();
    // Stops the running cycle; the object stays where it is.
    void Stop();
    void SetPlayWhenEnabled(bool active) { playWhenEnabled = active; }

    // Plays when playWhenEnabled.
    void OnEnable() override;

    // Applies the eased progress t of a cycle, from the start state to the end state (from
    // the end to the start when inverted). Does nothing here.
    virtual void ApplyMotion(float t, bool inverted) {}
    // Puts the object back in its normal state. Does nothing here.
    virtual void GoToNormalState() {}

private:
    // Each cycle waits its pause (always until a later frame, even for 0), then applies the
    // eased progress once per frame until the cycle's end time, without a final step at 1;
    // then the next cycle follows by wrapMode with a pause drawn from newCyclesDelay.
    Routine Cycle(float delay, bool inverted);
    void StartCycle(float delay, bool inverted);
};

}  // namespace nw
