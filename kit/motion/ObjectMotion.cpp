/*
 * Runs a repeating motion as one coroutine. Play draws the first pause and starts Cycle, which
 * passes eased progress to ApplyMotion and picks the next direction from wrapMode. The easing is
 * not clamped here, so an override that must not overshoot has to clamp t.
 */
#include "kit/motion/ObjectMotion.h"

#include "kit/motion/MotionEquations.h"
#include "kit/motion/Yielders.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"

namespace nw {

void ObjectMotion::OnEnable() {
    if (playWhenEnabled) Play();
}

void ObjectMotion::Play() {
    if (!GetEntity().IsActiveInHierarchy()) return;
    // Without this, a second Play would leave two routines moving the same object.
    StopRoutine(motionEnum);
    StartCycle(firstCycleDelay.GetRandomValue(), false);
}

void ObjectMotion::Stop() {
    StopRoutine(motionEnum);
    motionEnum = {};
}

void ObjectMotion::StartCycle(float delay, bool inverted) {
    motionEnum = StartRoutine(Cycle(delay, inverted), "ObjectMotion");
}

Routine ObjectMotion::Cycle(float delay, bool inverted) {
    // One routine runs every cycle in turn, so motionEnum stops the whole motion.
    for (;;) {
        co_await Yielders::GetWaitForSeconds(delay);
        const float start = Time::GetTime();
        const float end = start + cycleDuration;
        while (Time::GetTime() < end) {
            // In a 0.5 s cycle, 0.125 s after the start gives t = 0.25. A cycleDuration of 0 skips
            // the loop, so it is never the divisor.
            ApplyMotion(MotionEquations::GetEaseFloat((Time::GetTime() - start) / cycleDuration,
                                                      easingType),
                        inverted);
            co_await NextFrame{};
        }
        if (wrapMode == WrapMode::PingPong) {
            inverted = !inverted;
        } else if (wrapMode == WrapMode::Loop) {
            inverted = false;
        } else {
            co_return;
        }
        delay = newCyclesDelay.GetRandomValue();
    }
}

}  // namespace nw
