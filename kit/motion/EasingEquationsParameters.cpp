/*
 * Builds the set of four tuning records: the single-record constructors delegate to the default
 * one and then replace one pointer, so a later change to a shared record shows in every set that
 * holds it.
 */
#include "kit/motion/EasingEquationsParameters.h"

#include <utility>

namespace nw {

// Each call allocates fresh records, so tuning one default-built set leaves the others unchanged.
EasingEquationsParameters::EasingEquationsParameters()
    : Custom(std::make_shared<CustomParameters>()),
      EaseInOut(std::make_shared<EaseInOutParameters>()),
      EaseInOutBack(std::make_shared<EaseInOutBackParameters>()),
      EaseInOutElastic(std::make_shared<EaseInOutElasticParameters>()) {}

EasingEquationsParameters::EasingEquationsParameters(std::shared_ptr<CustomParameters> custom)
    : EasingEquationsParameters() {
    // The delegated constructor has already run, so this assignment releases the default Custom
    // record and leaves the other three in place.
    Custom = std::move(custom);
}

EasingEquationsParameters::EasingEquationsParameters(std::shared_ptr<EaseInOutParameters> easeInOut)
    : EasingEquationsParameters() {
    EaseInOut = std::move(easeInOut);
}

EasingEquationsParameters::EasingEquationsParameters(
    std::shared_ptr<EaseInOutBackParameters> easeInOutBack)
    : EasingEquationsParameters() {
    EaseInOutBack = std::move(easeInOutBack);
}

EasingEquationsParameters::EasingEquationsParameters(
    std::shared_ptr<EaseInOutElasticParameters> easeInOutElastic)
    : EasingEquationsParameters() {
    EaseInOutElastic = std::move(easeInOutElastic);
}

// Initializes the members directly instead of delegating, which would allocate four defaults just
// to drop them.
EasingEquationsParameters::EasingEquationsParameters(
    std::shared_ptr<CustomParameters> custom, std::shared_ptr<EaseInOutParameters> easeInOut,
    std::shared_ptr<EaseInOutBackParameters> easeInOutBack,
    std::shared_ptr<EaseInOutElasticParameters> easeInOutElastic)
    : Custom(std::move(custom)),
      EaseInOut(std::move(easeInOut)),
      EaseInOutBack(std::move(easeInOutBack)),
      EaseInOutElastic(std::move(easeInOutElastic)) {}

}  // namespace nw
