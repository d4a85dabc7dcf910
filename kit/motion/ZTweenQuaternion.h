#pragma once
// A tween of a rotation.

#include "kit/motion/ZTween.h"
#include "platform/base/Math.h"

namespace nw {

class ZTweenQuaternion : public ZTween {
public:
    // The rotation now: read by anyone, written only by the tween.
    Quaternion CurValue{1, 0, 0, 0};
    Quaternion startValue{1, 0, 0, 0};
    Quaternion targetValue{1, 0, 0, 0};

    // From startValue to targetValue over duration seconds; CurValue starts at startValue.
    ZTweenQuaternion(const Quaternion& startValue, const Quaternion& targetValue, float duration);

    // CurValue = Nlerp(startValue, targetValue, t), not clamped.
    void Scrub(float t) override;
};

}  // namespace nw
