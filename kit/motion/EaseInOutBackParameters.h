#pragma once
// Tuning record of the Back easings.

namespace nw {

// Overshoot magnitude of EaseInBack, EaseOutBack and EaseInOutBack.
struct EaseInOutBackParameters {
    float BackPower = 1.5f;

    // Record with the default magnitude 1.5.
    EaseInOutBackParameters() = default;
    // Record with the given magnitude.
    explicit EaseInOutBackParameters(float backPower) : BackPower(backPower) {}
};

}  // namespace nw
