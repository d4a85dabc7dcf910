#pragma once
// Easing functions: map a linear progress t (0 at the start, 1 at the end) to an eased progress.
// None of them clamps t; all arithmetic is in 32-bit floats.

#include <cstdint>

#include "kit/motion/AnimationCurve.h"
#include "kit/motion/EasingEquationsParameters.h"
#include "kit/motion/EasingType.h"
#include "kit/motion/MotionType.h"

namespace nw {

class MotionEquations {
public:
    // The value of curve at time t.
    static float Custom(float t, const AnimationCurve& curve);
    // t itself.
    static float Linear(float t);
    // t^power.
    static float EaseIn(float t, std::int32_t power);
    // 1 - |(t - 1)^power|: the same ease-out shape for odd and even powers.
    static float EaseOut(float t, std::int32_t power);
    // EaseIn on the first half and EaseOut on the second, scaled to meet at (0.5, 0.5).
    static float EaseInOut(float t, std::int32_t power);
    // Dips below 0 before rising; magnitude sets the overshoot.
    static float EaseInBack(float t, float magnitude);
    // Overshoots above 1 before settling at 1.
    static float EaseOutBack(float t, float magnitude);
    // Back easing at both ends (overshoot scaled by 1.525).
    static float EaseInOutBack(float t, float magnitude);
    // Growing oscillation into 1 with period 1 - magnitude; exactly t at t = 0 and t = 1.
    static float EaseInElastic(float t, float magnitude);
    // Decaying oscillation around 1 with period 1 - magnitude; exactly t at t = 0 and t = 1.
    static float EaseOutElastic(float t, float magnitude);
    // Elastic at both ends; exactly t at t = 0 and t = 1.
    static float EaseInOutElastic(float t, float magnitude);
    // 1 - EaseOutBounce(1 - t).
    static float EaseInBounce(float t);
    // Four parabolic bounces, each reaching 1 at its joint with the next.
    static float EaseOutBounce(float t);
    // EaseInBounce on the first half, EaseOutBounce on the second.
    static float EaseInOutBounce(float t);

    // Evaluates kind with the one record of p that kind reads; 0 for a kind outside 0..13.
    // A null record is read as a record with its defaults.
    static float GetEaseFloat(float t, MotionType type, const EasingEquationsParameters& p);
    // GetEaseFloat(t, easingType.Easing, *easingType.Parameters); null Parameters read as
    // default parameters.
    static float GetEaseFloat(float t, const EasingType& easingType);
};

}  // namespace nw
