#pragma once
// Tuning record of the power easings.

#include <cstdint>

namespace nw {

// Exponent of EaseIn, EaseOut and EaseInOut.
struct EaseInOutParameters {
    std::int32_t EasingPower = 2;

    // Record with the default power 2.
    EaseInOutParameters() = default;
    // Record with the given power.
    explicit EaseInOutParameters(std::int32_t easingPower) : EasingPower(easingPower) {}
};

}  // namespace nw
