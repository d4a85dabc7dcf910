#pragma once
// Tuning record of the Custom easing.

#include "kit/motion/AnimationCurve.h"

namespace nw {

// The curve that the Custom easing evaluates; defaults to the straight line (0, 0)-(1, 1).
struct CustomParameters {
    AnimationCurve Curve;
};

}  // namespace nw
