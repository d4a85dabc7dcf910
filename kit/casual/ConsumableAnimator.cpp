/*
 * Passes a host and increases on to one animation, choosing between a run that overlaps earlier
 * ones and one that takes over their units.
 */
#include "kit/casual/ConsumableAnimator.h"

#include <vector>

namespace nw {

void ConsumableAnimator::Initialize(Component* host) {
    increaseAnimation.Initialize(host);
}

void ConsumableAnimator::PlayIncrease(const ConsumableIncreaseAnimationData& animationData,
                                      Consumable& consumable, float unitDifference,
                                      bool reuseUnits) {
    if (increaseAnimation.IsUnitAnimationPlaying() && reuseUnits) {
        // Taking the units also lowers the playing flag, so Play does not release these same units
        // as leftovers.
        std::vector<Ref<UIRect>> held = increaseAnimation.GetAndClearHeldVisualUnits();
        increaseAnimation.StopMainRoutine();
        increaseAnimation.StopUnitAnimations();
        increaseAnimation.Play(animationData, consumable, unitDifference, &held);
        return;
    }
    increaseAnimation.Play(animationData, consumable, unitDifference, nullptr);
}

}  // namespace nw
