#pragma once
// An easing kind together with its tuning, as components expose it in level data.

#include <memory>
#include <utility>

#include "kit/motion/EasingEquationsParameters.h"
#include "kit/motion/MotionType.h"

namespace nw {

// Which easing to use and with which (possibly shared) parameters.
struct EasingType {
    MotionType Easing = MotionType::EaseIn;
    std::shared_ptr<EasingEquationsParameters> Parameters;

    // EaseIn with no parameters yet; Parameters must be set before use.
    EasingType() = default;
    // Stores both; parameters is shared, not copied.
    EasingType(MotionType easing, std::shared_ptr<EasingEquationsParameters> parameters)
        : Easing(easing), Parameters(std::move(parameters)) {}
};

}  // namespace nw
