/*
 * Blends three components with one shared t, so easing changes the pace along a straight line,
 * never the line.
 */
#include "kit/motion/ZTweenVector3.h"

namespace nw {

ZTweenVector3::ZTweenVector3(const Vector3& startValue, const Vector3& targetValue, float duration)
    : CurValue(startValue), startValue(startValue), targetValue(targetValue) {
    this->duration = duration;
}

void ZTweenVector3::Scrub(float t) {
    CurValue = startValue + (targetValue - startValue) * t;
}

}  // namespace nw
