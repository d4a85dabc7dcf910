#pragma once
// A one-shot motion embedded as a field of a component: a delay, a duration and an easing,
// played on a component that hosts its frame routine. The owner initialises it before the
// first Play or Stop.

#include "kit/motion/EasingType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class MotionBase {
public:
    // Seconds to wait before the motion.
    float Delay = 0;
    // Seconds of the motion.
    float Duration = 0;
    // Easing of the motion.
    EasingType MotionType;
    // At initialisation, take the target from the object's current value.
    bool MotionTargetIsObjectInitialValue = false;

    // Initialize has run.
    bool isInitialized = false;
    // An animated play is running.
    bool isPlaying = false;
    // Hosts the motion's frame routine; set by the kind's Initialize.
    Ref<Component> player;
    // The running motion.
    RoutineHandle motionEnumerator;

    MotionBase() = default;
    MotionBase(float delay, float duration, EasingType motionType,
               bool motionTargetIsObjectInitialValue);
    virtual ~MotionBase() = default;
    MotionBase(const MotionBase&) = default;
    MotionBase& operator=(const MotionBase&) = default;

    // Not initialised: logs the error "Motion was not initialized." and returns false, doing
    // nothing else. Otherwise stops the running motion, sets isPlaying = !immediate and
    // returns true; kinds override it to start their motion after the base.
    virtual bool Play(bool immediate);
    // Not initialised: the same error and false. Otherwise stops the running motion, which
    // leaves the object where it stands; isPlaying = false.
    virtual bool Stop();
    // isPlaying.
    bool IsPlaying() const { return isPlaying; }

protected:
    // Logs the error and returns false when not initialised.
    bool CheckInitialized() const;
    // Stops motionEnumerator on player, if both are there.
    void StopRunning();
};

}  // namespace nw
