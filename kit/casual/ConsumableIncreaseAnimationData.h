#pragma once
// The look of a consumable's increase animation: how many icon units burst out, where and how
// fast they appear, fly to the bar and vanish, how the bar reacts, and the sounds played.

#include <cstdint>
#include <optional>

#include "kit/audio/SFXClip.h"
#include "kit/casual/HideStartBehaviour.h"
#include "kit/motion/EasingType.h"
#include "platform/base/Math.h"

namespace nw {

struct ConsumableIncreaseAnimationData {
    // Icon units per 100 units added (rounded up).
    std::int32_t VisualsPer100Units = 10;
    // Fewest icon units of any increase, an increase of 0 included.
    std::int32_t MinimumVisualUnits = 1;
    // Most icon units of any increase; 0 is no maximum.
    std::int32_t MaximumVisualUnits = 0;
    // Seconds before the units start appearing.
    float ShowingAnimationStartDelay = 0;
    // Screen position of the burst centre; none means the canvas position.
    std::optional<Vector2> ShowingUnitsCustomPosition;
    // Scale the units appear at.
    Vector3 ShowingUnitsScale{1, 1, 1};
    // Seconds one unit takes to appear, and between two units starting to appear.
    float ShowingSignleUnitDuration = 0.75f;
    float ShowingUnitsInterval = 0.07f;
    // Burst radius as a fraction of half the canvas's smaller side.
    float ShowingUnitsRadiusPercentage = 0.2f;
    // Easing of a unit's appearance.
    EasingType ShowEasingType = MakeEasing(MotionType::EaseOutElastic);
    // When units start leaving the burst.
    HideStartBehaviour UnitsHideStartBehaviour = HideStartBehaviour::AfterSelfShow;
    // Seconds before units leave, and between two units leaving (AfterAllShow).
    float HidingUnitsDelay = 0;
    float HidingUnitsInterval = 0.07f;
    // Units fly to the bar icon; otherwise they vanish where they are.
    bool MoveToBar = true;
    // Scale the units have when they reach the bar.
    Vector3 ReachBarUnitsScale{1, 1, 1};
    // Seconds of the flight to the bar, and of a unit's vanishing.
    float HidingUnitsMovementDuration = 0.5f;
    float HidingSignleUnitDuration = 0;
    // Easing of the flight and of the vanishing.
    EasingType MoveEasingType = MakeEasing(MotionType::EaseInBack);
    EasingType HideEasingType = MakeEasing(MotionType::EaseOut);
    // Colour the bar's number takes while units arrive.
    Color BarInreasingColor{0.992f, 0.843f, 0.023f, 1};
    // Scale the bar icon pulses to when units arrive.
    Vector3 BarUnitIconIncreaseScale{1.2f, 1.2f, 1.2f};
    // Sounds of one unit appearing, leaving and vanishing.
    SFXClip SingleUnitShowAC = MakeSound(0.5f, 0.6f);
    SFXClip SingleUnitMoveAC = MakeSound(0.5f, 0.6f);
    SFXClip SingleUnitHideAC = MakeSound(0.5f, 0.6f);
    // A unit's own sound plays only when more than this many units passed since the last one.
    std::int32_t SingleUnitSoundSkips = 1;
    // Sounds of the whole group appearing, leaving and vanishing (played with the first unit).
    SFXClip GroupShowAC = MakeSound(0.8f, 1.0f);
    SFXClip GroupMoveAC = MakeSound(0.8f, 1.0f);
    SFXClip GroupHideAC = MakeSound(0.8f, 1.0f);

    // The default easing records: EaseOutElastic with elasticity 0.4, EaseInBack with back
    // power 0.9, anything else with default parameters.
    static EasingType MakeEasing(MotionType type);
    // A sound without clip, with the volume range given and pitch 0.8 to 1.2.
    static SFXClip MakeSound(float minVolume, float maxVolume);
};

}  // namespace nw
