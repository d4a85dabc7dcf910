#pragma once
// Holds a UI's consumables: registers them by ID, keeps each balance in the preference store,
// shows it on the consumable's bar and animates increases. Every caller adds, deducts, sets
// and reads balances through the one manager in Instance.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/casual/Consumable.h"
#include "kit/casual/ConsumableIncreaseAnimationData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIElementGroup.h"

namespace nw {

class ConsumablesManager : public Component {
public:
    // The first manager created that is still alive; later ones stay inert.
    static inline Ref<ConsumablesManager> Instance;

    // The consumables, in level-data order.
    std::vector<std::shared_ptr<Consumable>> consumables;
    // Shown when a deduction falls short and the consumable has no group of its own.
    Ref<UIElementGroup> defaultOutOfUnitsUIEG;
    // The registered consumables by Data.ID (filled when the manager wakes).
    std::map<std::string, std::shared_ptr<Consumable>> consumablesDict;

    // Adds units to a balance, capped at MaximumAmount when IsCapped, stores it and traces
    // "coins_added". Unless hidden, the bar follows: at once with disableAnimation, else
    // through the increase animation (animation, or the consumable's default when null).
    // An unknown ID is an error line and changes nothing.
    void AddUnits(const std::string& consumableID, float units,
                  const ConsumableIncreaseAnimationData* animation = nullptr,
                  bool disableAnimation = false, bool hidden = false);
    // Deducts units when the balance covers them (true; the bar shows the rest unless hidden).
    // Otherwise nothing changes, the out-of-units group is shown when asked, and false.
    bool DeductUnits(const std::string& consumableID, float units, bool displayOutOfUnitsUIEG,
                     bool hidden);
    // Stores units as the balance; the bar shows it unless hidden.
    void SetConsumableUnits(const std::string& consumableID, float units, bool hidden);
    // The stored balance; -1 (with an error line) for an unknown ID.
    float GetConsumableUnits(const std::string& consumableID);
    // The registered consumable of an ID, or nullptr (no message).
    Consumable* GetConsumable(const std::string& consumableID) const;

    // Becomes Instance unless one exists; then registers every consumable, sets up its units
    // pool and animator and shows its stored balance on its bar.
    void Awake() override;
    // Hands the animators to this manager again (Instance only).
    void Start() override;

    // For tests, which run a fresh engine each: forgets Instance.
    static void ResetForTesting();

private:
    // The consumable of an ID, or nullptr after the error line for an unknown one.
    Consumable* Find(const std::string& consumableID) const;
};

}  // namespace nw
