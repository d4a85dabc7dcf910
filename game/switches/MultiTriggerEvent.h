#pragma once
// A group of trigger volumes that must all be entered, in any order or in their list order.
// Each trigger counts once per attempt; an ordered group entered out of order fails and starts
// a new attempt at once. Once every trigger has counted the group is done for good.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Collider;
class CustomTrigger;

class MultiTriggerEvent : public Component {
public:
    // Raised once every trigger of the group has counted.
    GameEvent OnAllSuccess;
    // Raised with a trigger's index when that trigger counts.
    IntEvent OnSuccess;
    // Raised when an ordered group is entered out of order.
    GameEvent OnFail;

    // A trigger's enter listener: counts trigger index unless it already did in this attempt.
    // An index outside the group is logged and ignored.
    void TriggerEnter(Collider* col, int index);
    // A trigger's exit listener; leaving a trigger changes nothing.
    void TriggerExit(Collider* col, int index);
    // Raises OnSuccess with triggerIndex.
    void TriggerSuccess(int triggerIndex);
    // Raises OnAllSuccess.
    void AllSuccess();
    // Ends the attempt: forgets every counted trigger and raises OnFail.
    void Fail();

    // The group must be entered in list order.
    bool IsOrdered() const { return ordered; }
    // The group's triggers; a trigger's index is its place in the list.
    const std::vector<Ref<CustomTrigger>>& GetTriggers() const { return triggers; }
    // Per trigger: already counted in this attempt (filled before the first frame).
    const std::vector<bool>& GetTriggeredList() const { return triggeredList; }
    // Index of the last trigger that counted, -1 at the start of an attempt.
    std::int32_t GetLastTriggeredIndex() const { return lastTriggeredIndex; }
    // Triggers counted so far in an unordered group.
    std::int32_t GetSuccessfulTriggersCount() const { return successfulTriggersCount; }

    // Listens to each trigger's enter and exit.
    void OnEnable() override;
    // Removes every run-time listener of the triggers' enter and exit, other components' too.
    void OnDisable() override;
    // One "not yet counted" entry per trigger.
    void Start() override;

private:
    friend void RegisterGameSwitchesTypes();

    bool ordered = false;
    std::vector<Ref<CustomTrigger>> triggers;
    std::vector<bool> triggeredList;
    std::int32_t lastTriggeredIndex = -1;
    std::int32_t successfulTriggersCount = 0;
};

}  // namespace nw
