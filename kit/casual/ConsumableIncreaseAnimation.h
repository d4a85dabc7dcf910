#pragma once
// The increase animation of a consumable: a burst of icon units around a screen point, each
// unit flying to the bar icon, the icon pulsing and the bar's number counting up to the new
// balance. Runs may overlap; each is a main routine plus unit, pulse and count routines, all
// hosted by the component given to Initialize.

#include <memory>
#include <optional>
#include <vector>

#include "kit/casual/ConsumableAnimation.h"
#include "kit/casual/ConsumableIncreaseAnimationData.h"
#include "kit/motion/EasingEquationsParameters.h"

namespace nw {

class ConsumableIncreaseAnimation : public ConsumableAnimation {
public:
    // Where a unit stands in its run; the first one plays the group sounds.
    enum class UnitPosition { First, Middle, Last };

    // Tuning of every eased phase (the data records give only the kind): elastic 0.5,
    // power 2, back 1.5.
    EasingEquationsParameters easingParameters;
    // Set by a unit reaching the bar icon, cleared by the pulse that reacts to it.
    bool unitJustHitBar = false;
    // Burst radius cache; -1 until computed.
    float cachedShowingUnitRadius = -1;
    float cachedShowingUnitRadiusPercentage = -1;
    float cachedShowingUnitRadiusDimension = -1;

    // Starts a run on the host for addedUnits units of consumable, reusing
    // alreadyHeldVisualUnits (units taken over from a stopped run) when given. consumable
    // must outlive the host's routines. Without an active host the bar shows the stored
    // balance at once and taken-over units go back to the pool.
    void Play(const ConsumableIncreaseAnimationData& data, Consumable& consumable, float addedUnits,
              const std::vector<Ref<UIRect>>* alreadyHeldVisualUnits);
    // Burst radius in screen pixels: ShowingUnitsRadiusPercentage of half the smaller side of
    // the canvas (or of the screen before a canvas is known); cached until forceRefresh or a
    // change of the percentage.
    float GetShowingUnitsRadius(const ConsumableIncreaseAnimationData& data, bool forceRefresh);
    // Icon units for an increase of addedUnits: ceil(addedUnits / 100 * VisualsPer100Units),
    // at least MinimumVisualUnits (and 0), at most a positive MaximumVisualUnits.
    static int GetVisualUnitsCount(const ConsumableIncreaseAnimationData& data, float addedUnits);

private:
    using DataPtr = std::shared_ptr<const ConsumableIncreaseAnimationData>;

    Routine C_Play(DataPtr data, Consumable* consumable, float addedUnits,
                   std::optional<std::vector<Ref<UIRect>>> takenOver);
    Routine C_Unit(DataPtr data, Ref<UIRect> unit, float spawnDelay, float hideDelay,
                   std::optional<Vector3> hidingTarget, UnitPosition position, bool playSound);
    Routine C_BarPulse(Consumable* consumable, DataPtr data, int units);
    Routine C_BarCount(Consumable* consumable, float delay, float duration);

    // Eased progress of t with easing's kind and this animation's easingParameters (the
    // tuning of the record itself is not read).
    float Ease(float t, const EasingType& easing) const;
};

}  // namespace nw
