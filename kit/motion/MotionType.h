#pragma once
// Which easing curve a motion follows; the values are stored in level data.

#include <cstdint>

namespace nw {

// Easing kinds; each names the parameter record of EasingEquationsParameters it reads.
enum class MotionType : std::int32_t {
    Custom = 0,             // CustomParameters::Curve
    Linear = 1,             // no parameters
    EaseIn = 2,             // EaseInOutParameters::EasingPower
    EaseOut = 3,            // EaseInOutParameters::EasingPower
    EaseInOut = 4,          // EaseInOutParameters::EasingPower
    EaseInBack = 5,         // EaseInOutBackParameters::BackPower
    EaseOutBack = 6,        // EaseInOutBackParameters::BackPower
    EaseInOutBack = 7,      // EaseInOutBackParameters::BackPower
    EaseInElastic = 8,      // EaseInOutElasticParameters::ElasticityPower
    EaseOutElastic = 9,     // EaseInOutElasticParameters::ElasticityPower
    EaseInOutElastic = 10,  // EaseInOutElasticParameters::ElasticityPower
    EaseInBounce = 11,      // no parameters
    EaseOutBounce = 12,     // no parameters
    EaseInOutBounce = 13,   // no parameters
};

}  // namespace nw
