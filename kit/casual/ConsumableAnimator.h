#pragma once
// Plays the animations of one consumable's bar; made with its consumable record.

#include "kit/casual/ConsumableIncreaseAnimation.h"

namespace nw {

class ConsumableAnimator {
public:
    // The increase animation, made with the animator.
    ConsumableIncreaseAnimation increaseAnimation;

    // Sets the host of the animations' frame routines.
    void Initialize(Component* host);
    // Plays an increase of unitDifference units of consumable. With reuseUnits, a run that
    // still has units on screen hands them over and is stopped, so they fly again in the new
    // run instead of new ones being taken from the pool.
    void PlayIncrease(const ConsumableIncreaseAnimationData& animationData, Consumable& consumable,
                      float unitDifference, bool reuseUnits);
};

}  // namespace nw
