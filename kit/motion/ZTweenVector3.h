#pragma once
// A tween of a 3-vector (a position or a scale).

#include "kit/motion/ZTween.h"
#include "platform/base/Math.h"

namespace nw {

class ZTweenVector3 : public ZTween {
public:
    // The value now: read by anyone, written only by the tween.
    Vector3 CurValue{0};
    Vector3 startValue{0};
    Vector3 targetValue{0};

    // From startValue to targetValue over duration seconds; CurValue starts at startValue.
    ZTweenVector3(const Vector3& startValue, const Vector3& targetValue, float duration);

    // CurValue = startValue + (targetValue - startValue) * t per component, not clamped.
    void Scrub(float t) override;
};

}  // namespace nw
