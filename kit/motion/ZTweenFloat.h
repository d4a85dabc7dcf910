#pragma once
// A tween of one float.

#include "kit/motion/ZTween.h"

namespace nw {

class ZTweenFloat : public ZTween {
public:
    // The value now: read by anyone, written only by the tween.
    float CurValue = 0;
    float startValue = 0;
    float targetValue = 0;

    // From startValue to targetValue over duration seconds; CurValue starts at startValue.
    ZTweenFloat(float startValue, float targetValue, float duration);

    // CurValue = startValue + (targetValue - startValue) * t, not clamped.
    void Scrub(float t) override;
};

}  // namespace nw
