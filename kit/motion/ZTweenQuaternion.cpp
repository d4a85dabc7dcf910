/*
 * Turns eased progress into a rotation through Nlerp, where the float and vector tweens blend
 * their values directly.
 */
#include "kit/motion/ZTweenQuaternion.h"

namespace nw {

ZTweenQuaternion::ZTweenQuaternion(const Quaternion& startValue, const Quaternion& targetValue,
                                   float duration)
    : CurValue(startValue), startValue(startValue), targetValue(targetValue) {
    this->duration = duration;
}

void ZTweenQuaternion::Scrub(float t) {
    CurValue = Nlerp(startValue, targetValue, t);
}

}  // namespace nw
