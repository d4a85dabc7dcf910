#pragma once
// The tuning of every easing kind, one shared record per family.

#include <memory>

#include "kit/motion/CustomParameters.h"
#include "kit/motion/EaseInOutBackParameters.h"
#include "kit/motion/EaseInOutElasticParameters.h"
#include "kit/motion/EaseInOutParameters.h"

namespace nw {

// Holds the four parameter records by shared pointer, so that records (and whole instances)
// can be shared by several easings. Constructors never leave a record null.
struct EasingEquationsParameters {
    std::shared_ptr<CustomParameters> Custom;
    std::shared_ptr<EaseInOutParameters> EaseInOut;
    std::shared_ptr<EaseInOutBackParameters> EaseInOutBack;
    std::shared_ptr<EaseInOutElasticParameters> EaseInOutElastic;

    // All four records new, with their defaults.
    EasingEquationsParameters();
    // Stores the given record itself (shared, not copied); the other three are new defaults.
    explicit EasingEquationsParameters(std::shared_ptr<CustomParameters> custom);
    explicit EasingEquationsParameters(std::shared_ptr<EaseInOutParameters> easeInOut);
    explicit EasingEquationsParameters(std::shared_ptr<EaseInOutBackParameters> easeInOutBack);
    explicit EasingEquationsParameters(
        std::shared_ptr<EaseInOutElasticParameters> easeInOutElastic);
    // Stores all four records themselves; nothing is made.
    EasingEquationsParameters(std::shared_ptr<CustomParameters> custom,
                              std::shared_ptr<EaseInOutParameters> easeInOut,
                              std::shared_ptr<EaseInOutBackParameters> easeInOutBack,
                              std::shared_ptr<EaseInOutElasticParameters> easeInOutElastic);
};

}  // namespace nw
