/*
 * Keeps the balances of a UI's consumables and makes their bars follow. Awake fills
 * consumablesDict from the consumables list, and the methods that take an ID look it up there, so
 * they find nothing until the manager has woken. A change runs in a fixed order: find the
 * consumable, refuse a non-finite amount, store the new balance with SetUnits, then update the bar
 * directly or through the animator. Storing comes before showing, so a hidden change or a missing
 * bar does not affect the balance.
 */
#include "kit/casual/ConsumablesManager.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace nw {

namespace {

// A NaN or infinite amount would be stored and poison the balance for good.
bool CheckAmount(const char* operation, const std::string& consumableID, float units) {
    // Zero and negative amounts pass; NaN and the two infinities are refused.
    if (std::isfinite(units)) return true;
    Log::Error(std::string("ConsumablesManager.") + operation + ": the amount for consumable (" +
               consumableID + ") is not a finite number; nothing was changed.");
    return false;
}

}  // namespace

void ConsumablesManager::Awake() {
    // A second manager returns before it registers anything, so its own dictionary stays empty and
    // lookups through it find nothing.
    if (Instance && Instance.Get() != this) return;
    Instance = this;
    for (std::size_t i = 0; i < consumables.size(); ++i) {
        const std::shared_ptr<Consumable>& consumable = consumables[i];
        const ConsumableData* data = consumable ? consumable->Data.Get() : nullptr;
        if (!data) {
            Log::Error("ConsumablesManager on " + GetEntity().GetPath() + ": consumables[" +
                       std::to_string(i) + "] has no Data; it is ignored.");
            continue;
        }
        // Later consumables are still registered; only the duplicate is left out.
        if (consumablesDict.count(data->ID) != 0) {
            Log::Error("ConsumablesManager on " + GetEntity().GetPath() + ": consumables[" +
                       std::to_string(i) + "] repeats the id (" + data->ID +
                       "); only the first one is used.");
            continue;
        }
        consumablesDict[data->ID] = consumable;
        consumable->AnimationUnitsPool.Initialize();
        consumable->UnitsAnimator.Initialize(this);
        if (ConsumableBar* bar = consumable->Bar.Get()) bar->SetAmount(consumable->GetUnits());
    }
}

void ConsumablesManager::Start() {
    if (Instance.Get() != this) return;
    // Awake put only non-null consumables into the dictionary, so there is no null test here.
    for (auto& [id, consumable] : consumablesDict) consumable->UnitsAnimator.Initialize(this);
}

void ConsumablesManager::AddUnits(const std::string& consumableID, float units,
                                  const ConsumableIncreaseAnimationData* animation,
                                  bool disableAnimation, bool hidden) {
    Consumable* consumable = Find(consumableID);
    if (!consumable || !CheckAmount("AddUnits", consumableID, units)) return;
    // Awake registers a consumable only if it has Data, hence the dereference without a test.
    const ConsumableData& data = *consumable->Data;
    float total = consumable->GetUnits() + units;
    if (data.IsCapped && total > data.MaximumAmount) {
        // units is cut to the part that fits, because the trace and the animation below report it.
        // With 95 stored, 10 added and a maximum of 100, total is first 105, so units becomes 10 -
        // 5 = 5 and total becomes 100.
        units -= total - data.MaximumAmount;
        total = data.MaximumAmount;
    }
    consumable->SetUnits(total);
    Trace::Emit(trace_events::CoinsAdded, {{"consumable", consumableID}, {"amount", units}});

    if (hidden) return;
    if (disableAnimation) {
        if (ConsumableBar* bar = consumable->Bar.Get()) bar->SetAmount(total);
        return;
    }
    consumable->UnitsAnimator.PlayIncrease(
        animation ? *animation : consumable->DefaultIncreaseAnimationData, *consumable, units,
        consumable->ReusePreviousUnits);
}

bool ConsumablesManager::DeductUnits(const std::string& consumableID, float units,
                                     bool displayOutOfUnitsUIEG, bool hidden) {
    Consumable* consumable = Find(consumableID);
    if (!consumable || !CheckAmount("DeductUnits", consumableID, units)) return false;
    const float rest = consumable->GetUnits() - units;
    // Spending the whole balance is allowed: 5 - 5 leaves 0 and succeeds, while 5 - 6 gives -1,
    // fails and leaves the stored 5 untouched.
    if (rest >= 0) {
        consumable->SetUnits(rest);
        if (!hidden) {
            if (ConsumableBar* bar = consumable->Bar.Get()) bar->SetAmount(rest);
        }
        return true;
    }
    if (displayOutOfUnitsUIEG) {
        // The consumable's own group wins over the manager's default; with neither set, the call
        // just returns false.
        UIElementGroup* group = consumable->OutOfUnitsUIEGOverride
                                    ? consumable->OutOfUnitsUIEGOverride.Get()
                                    : defaultOutOfUnitsUIEG.Get();
        if (group) group->Show();
    }
    return false;
}

void ConsumablesManager::SetConsumableUnits(const std::string& consumableID, float units,
                                            bool hidden) {
    Consumable* consumable = Find(consumableID);
    if (!consumable || !CheckAmount("SetConsumableUnits", consumableID, units)) return;
    // The amount is stored as given: this method does not consult IsCapped or MaximumAmount, and
    // it emits no trace event.
    consumable->SetUnits(units);
    if (hidden) return;
    if (ConsumableBar* bar = consumable->Bar.Get()) bar->SetAmount(units);
}

float ConsumablesManager::GetConsumableUnits(const std::string& consumableID) {
    Consumable* consumable = Find(consumableID);
    // -1 instead of 0 keeps an unknown ID apart from an empty balance.
    return consumable ? consumable->GetUnits() : -1;
}

Consumable* ConsumablesManager::GetConsumable(const std::string& consumableID) const {
    auto it = consumablesDict.find(consumableID);
    return it != consumablesDict.end() ? it->second.get() : nullptr;
}

Consumable* ConsumablesManager::Find(const std::string& consumableID) const {
    Consumable* consumable = GetConsumable(consumableID);
    if (!consumable) Log::Error("There's no consumable with the given id (" + consumableID + ")");
    return consumable;
}

void ConsumablesManager::ResetForTesting() {
    Instance.Reset();
}

}  // namespace nw
