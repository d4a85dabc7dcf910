/*
 * Builds the default easing and sound records used by the member initialisers of
 * ConsumableIncreaseAnimationData, with a separate parameters object for each easing.
 */
#include "kit/casual/ConsumableIncreaseAnimationData.h"

#include <memory>

namespace nw {

EasingType ConsumableIncreaseAnimationData::MakeEasing(MotionType type) {
    std::shared_ptr<EasingEquationsParameters> parameters;
    if (type == MotionType::EaseOutElastic) {
        parameters = std::make_shared<EasingEquationsParameters>(
            std::make_shared<EaseInOutElasticParameters>(0.4f));
    } else if (type == MotionType::EaseInBack) {
        parameters = std::make_shared<EasingEquationsParameters>(
            std::make_shared<EaseInOutBackParameters>(0.9f));
    } else {
        // Made even though there is nothing to tune, so EasingType receives a non-null pointer for
        // every motion type.
        parameters = std::make_shared<EasingEquationsParameters>();
    }
    return EasingType(type, std::move(parameters));
}

SFXClip ConsumableIncreaseAnimationData::MakeSound(float minVolume, float maxVolume) {
    return SFXClip(nullptr, FloatRange(minVolume, maxVolume), FloatRange(0.8f, 1.2f));
}

}  // namespace nw
