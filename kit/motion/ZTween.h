#pragma once
// One value changed from a start to a target over a duration, after an optional delay,
// shaped by an easing, reporting each step and its end through events. Tweens are shared
// objects: the factory, the player and the playing routine each hold the tween, so it lives
// as long as anyone still uses it.

#include <functional>
#include <memory>

#include "kit/motion/EasingType.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Routine.h"

namespace nw {

class ZTween : public std::enable_shared_from_this<ZTween> {
public:
    // Seconds from the actual start to the end.
    float duration = 0;
    // Seconds waited before the actual start; 0.01 or less is no delay.
    float delay = 0;
    // Shapes the progress; Linear by default.
    EasingType easingType{MotionType::Linear, std::make_shared<EasingEquationsParameters>()};
    // Raised once when the delay is over, just before the first step.
    GameEvent onActualStart;
    // Raised after every step, the last one included.
    GameEvent onUpdated;
    // Raised once after the last step.
    GameEvent onCompleted;
    // Raised by Terminate.
    GameEvent onTerminated;

    virtual ~ZTween() = default;

    // Applies the (eased) progress t to the tween's value; t may lie outside 0..1.
    virtual void Scrub(float t) = 0;
    // The playing routine: waits for the end of the current frame, then the delay, then steps
    // once per frame with the eased progress and finally scrubs exactly 1. The tween must be
    // held by a shared pointer; the routine keeps it alive while it runs.
    virtual Routine Tweening();

    // Store the value and return the tween itself, for chaining in the frame of creation.
    ZTween& SetDelay(float value);
    ZTween& SetEasingType(EasingType value);
    // Add a listener to the matching event and return the tween itself.
    ZTween& SetOnActualStart(std::function<void()> action);
    ZTween& SetOnUpdated(std::function<void()> action);
    ZTween& SetOnCompleted(std::function<void()> action);
    ZTween& SetOnTerminated(std::function<void()> action);

    // Raises onTerminated and nothing else; the player's listener on it stops the routine
    // where it stands. Once called, a running step raises no further events.
    void Terminate();
    // Terminate has been called.
    bool IsTerminated() const { return terminated_; }

private:
    static Routine Play(std::shared_ptr<ZTween> self);

    bool terminated_ = false;
};

}  // namespace nw
