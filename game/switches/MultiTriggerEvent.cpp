/*
 * Tracks which trigger volumes of a group have been entered and raises events for one success, for
 * the whole group or for a failure. OnEnable binds each volume's list index into its listeners,
 * and Start creates one flag per volume. TriggerEnter then measures progress by lastTriggeredIndex
 * in an ordered group and by successfulTriggersCount in an unordered one.
 */
#include "game/switches/MultiTriggerEvent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "game/triggers/CustomTrigger.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"

namespace nw {

void MultiTriggerEvent::OnEnable() {
    for (int i = 0; i < static_cast<int>(triggers.size()); ++i) {
        CustomTrigger* trigger = triggers[i].Get();
        if (!trigger) continue;
        trigger->OnEnter.AddListener(this, [this, i](Collider* c) { TriggerEnter(c, i); });
        trigger->OnExit.AddListener(this, [this, i](Collider* c) { TriggerExit(c, i); });
    }
}

void MultiTriggerEvent::OnDisable() {
    for (const Ref<CustomTrigger>& ref : triggers) {
        if (CustomTrigger* trigger = ref.Get()) {
            trigger->OnEnter.RemoveAllListeners();
            trigger->OnExit.RemoveAllListeners();
        }
    }
}

void MultiTriggerEvent::Start() {
    triggeredList.insert(triggeredList.end(), triggers.size(), false);
}

void MultiTriggerEvent::TriggerEnter(Collider*, int index) {
    const int count = static_cast<int>(triggers.size());
    // Before Start the flag list is empty, so entries is 0 and an early call is logged instead of
    // indexing past the end.
    const std::size_t entries = std::min(triggers.size(), triggeredList.size());
    if (index < 0 || static_cast<std::size_t>(index) >= entries) {
        Log::Error(fmt::format("MultiTriggerEvent on \"{}\": no trigger at index {} (it has {}).",
                               GetEntity().GetPath(), index, entries));
        return;
    }
    // Also keeps a completed group quiet: its flags all stay set until Fail clears them.
    if (triggeredList[index]) return;
    triggeredList[index] = true;

    if (ordered) {
        // After trigger 0 only index 1 is accepted; entering 2 fails. Fail also clears the flag
        // just set, so trigger 2 does not count in the new attempt.
        if (index != lastTriggeredIndex + 1) {
            Fail();
            return;
        }
        TriggerSuccess(index);
        if (index != count - 1) {
            lastTriggeredIndex = index;
            return;
        }
    } else {
        ++successfulTriggersCount;
        TriggerSuccess(index);
        if (successfulTriggersCount != count) {
            lastTriggeredIndex = index;
            return;
        }
    }
    AllSuccess();
    lastTriggeredIndex = index;
}

void MultiTriggerEvent::TriggerExit(Collider*, int) {}

void MultiTriggerEvent::TriggerSuccess(int triggerIndex) {
    OnSuccess.Invoke(triggerIndex);
}

void MultiTriggerEvent::AllSuccess() {
    OnAllSuccess.Invoke();
}

void MultiTriggerEvent::Fail() {
    // The state is reset before the event, so OnFail listeners already see a fresh attempt.
    lastTriggeredIndex = -1;
    successfulTriggersCount = 0;
    std::fill(triggeredList.begin(), triggeredList.end(), false);
    OnFail.Invoke();
}

}  // namespace nw
