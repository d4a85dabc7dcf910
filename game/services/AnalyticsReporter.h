#pragma once
// The one place that builds analytics event names and calls the publisher and analytics SDKs.
// It reports level starts and completions itself; gameplay, the UI and level data call its
// other operations through Instance. It keeps running totals (rewarded ads per source,
// notifications per id) in memory, loaded when the application gains focus and saved to the
// preference store when it loses it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdAction.h"
#include "platform/sdk/AdType.h"

namespace nw {

class AnalyticsReporter : public Component {
public:
    // Counts by key, in insertion order (which is also the stored order).
    using Totals = std::vector<std::pair<std::string, int>>;

    // Preference key of the totals over all levels.
    static inline const char* const TotalsKey = "Analytics_Totals";

    // The live reporter: the first one created that is still alive.
    static inline Ref<AnalyticsReporter> Instance;

    // Publisher SDK level start of the current level: attempt 1, no score.
    void OnLevelStarted();
    // Publisher SDK level complete of the current level: attempt 1, no score, no reward.
    void OnLevelCompleted();
    // Publisher SDK game start.
    void Fire();

    // "start:tutorial_{prefix}:level{000}:{cycleID}:step{00}".
    void TutorialStepStarted(const std::string& prefix, const std::string& cycleID, int stepIndex);
    // "complete:tutorial_{prefix}:level{000}:{cycleID}:step{00}".
    void TutorialStepCompleted(const std::string& prefix, const std::string& cycleID,
                               int stepIndex);
    // "gameplay:checkpoint:level{level}:{cpNumber}".
    void CheckPointReached(int cpNumber);
    // "gameplay:hacked:level{level}:{itemName}".
    void ItemHacked(const std::string& itemName);
    // Adds 1 to total "notification_" + id; "notification:open:{id}:{total}".
    void OnNotificationOpenedTotal(const std::string& id);
    // "uiInteraction:open:" + menu.
    void OnMenuOpened(const std::string& menu);
    // "uiInteraction:close:" + menu.
    void OnMenuClosed(const std::string& menu);
    // "uiInteraction:action:settings:muted:" + settingName.
    void OnSettingMuted(const std::string& settingName);
    // "uiInteraction:action:settings:unmuted:" + settingName.
    void OnSettingUnMuted(const std::string& settingName);
    // "uiInteraction:action:settings:turnedOn:" + settingName.
    void OnSettingOn(const std::string& settingName);
    // "uiInteraction:action:settings:turnedOff:" + settingName.
    void OnSettingOff(const std::string& settingName);
    // "uiInteraction:action:inventory:openedTab:" + tabName.
    void OnInventoryTabSelected(const std::string& tabName);
    // "uiInteraction:action:inventory:selectedItem:" + itemId.
    void OnInventorySlotSelected(const std::string& itemId);
    // Ad event with the ad-mediation SDK's name as the ad SDK name.
    void OnAdAction(AdAction adAction, AdType adType, const std::string& placement);
    // "rv:watched:{source}:level{000}".
    void OnAdWatched(const std::string& source);
    // "rv:watched:{source}:level{000}:{name}".
    void OnAdWatched(const std::string& source, const std::string& name);
    // "rv:watched:{source}:level{000}:{val}".
    void OnAdWatched(const std::string& source, int val);
    // "rv:watched:{source}:{name}:{val}".
    void OnAdWatched(const std::string& source, const std::string& name, int val);
    // Adds 1 to the level total "rv_" + source; "rv:watched:{source}:level{000}:{total}".
    void OnAdWatchedTotalLvl(const std::string& source);
    // Adds 1 to the total "rv_" + source; "rv:watched:{source}:{name}:{total}".
    void OnAdWatchedTotal(const std::string& source, const std::string& name);
    // "rv:skipped:{source}:level{000}".
    void OnAdSkipped(const std::string& source);

    // The in-memory totals over all levels and of the loaded level.
    const Totals& GetTotals() const { return totals; }
    const Totals& GetLevelTotals() const { return totalsLvl; }

    // The preference key of one level's totals: "Analytics_Lvl{level}_totals".
    static std::string GetLevelTotalsKey(int level);
    // The stored form: "key:count" entries joined by commas ("" for none).
    static std::string FormatTotals(const Totals& totals);
    // Reads the stored form; reading stops at the first piece without a colon or with a count
    // that is not a decimal int32, keeping the entries before it.
    static Totals ParseTotals(const std::string& text);
    // value in decimal, zero-padded to at least digits digits after any minus sign.
    static std::string Pad(std::int64_t value, int digits);

    // Becomes Instance unless a live reporter holds it; the live one loads the totals (the
    // application has the focus when the reporter appears) and follows focus changes.
    void Awake() override;
    // The live reporter listens to the progression's level-started and level-completed events.
    void Start() override;

private:
    void AddTotal(int lvl, const std::string& type, int amount);
    void AddTotal(const std::string& type, int amount);
    void SaveTotals();
    void LoadTotals();
    void OnApplicationFocus(bool hasFocus);
    void SendDesignEvent(const std::string& eventName);
    static int GetLevel();

    Totals totals;
    Totals totalsLvl;
    bool listening_ = false;
};

}  // namespace nw
