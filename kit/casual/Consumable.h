#pragma once
// One consumable in a ConsumablesManager's list: its data, its bar, how its increases are
// animated and with which pooled icon units. The balance lives in the preference store.

#include <string>

#include "kit/casual/ConsumableAnimator.h"
#include "kit/casual/ConsumableBar.h"
#include "kit/casual/ConsumableData.h"
#include "kit/casual/ConsumableIncreaseAnimationData.h"
#include "kit/utilities/DynamicPool.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIElementGroup.h"
#include "platform/ui/UIRect.h"

namespace nw {

struct Consumable {
    // The consumable's description (its ID keys the balance).
    Ref<ConsumableData> Data;
    // The bar showing the balance, or none.
    Ref<ConsumableBar> Bar;
    // Animation used when AddUnits is given none.
    ConsumableIncreaseAnimationData DefaultIncreaseAnimationData;
    // The flying icon units.
    DynamicPool<UIRect> AnimationUnitsPool;
    // A new increase takes over the units of a running one.
    bool ReusePreviousUnits = false;
    // Shown instead of the manager's default group when this consumable runs short.
    Ref<UIElementGroup> OutOfUnitsUIEGOverride;
    // Plays the bar's animations (made with the record, never copied).
    ConsumableAnimator UnitsAnimator;

    // The preference-store key of the balance of id: "CONSUMABLE_<id>_UNITS".
    static std::string GetUnitsKey(const std::string& id);
    // The stored balance, StartingValue when none was stored; 0 without Data.
    float GetUnits() const;
    // Stores the balance (nothing without Data).
    void SetUnits(float units);
};

}  // namespace nw
