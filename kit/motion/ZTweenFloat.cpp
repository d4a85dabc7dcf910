/*
 * Blends one float linearly; easing is already in t, so 10 to 20 at t = 1.1 gives 21.
 */
#include "kit/motion/ZTweenFloat.h"

namespace nw {

ZTweenFloat::ZTweenFloat(float startValue, float targetValue, float duration)
    : CurValue(startValue), startValue(startValue), targetValue(targetValue) {
    this->duration = duration;
}

void ZTweenFloat::Scrub(float t) {
    CurValue = startValue + (targetValue - startValue) * t;
}

}  // namespace nw
