/*
 * Turns game happenings into analytics events and keeps running counts in the preferences. Most
 * methods build a colon-separated name and hand it to SendDesignEvent, while level starts and
 * completions go to the publisher SDK. Two lists of counts, one for the whole game and one for the
 * current level, are loaded when the application gains focus and saved when it loses it; counts
 * added in between live in memory until the next save. Awake must run before Start, because Start
 * lets only the registered Instance listen to progression.
 */
#include "game/services/AnalyticsReporter.h"

#include <charconv>
#include <string_view>

#include "kit/core/ProgressManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/ApplicationFocus.h"
#include "platform/sdk/IAdMediationSdk.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/IPublisherSdk.h"
#include "platform/sdk/Sdks.h"

namespace nw {

namespace {

// The entry of key, added with 0 when missing (so it keeps its first insertion place).
int& Entry(AnalyticsReporter::Totals& totals, const std::string& key) {
    // A linear search keeps the entries in insertion order, which is also the order FormatTotals
    // writes. The returned reference points into totals, so use it at once and don't hold it
    // across another insertion.
    for (auto& [k, count] : totals) {
        if (k == key) return count;
    }
    totals.emplace_back(key, 0);
    return totals.back().second;
}

}  // namespace

void AnalyticsReporter::Awake() {
    // A second reporter leaves here without loading totals or listening to focus changes, so it
    // cannot overwrite the stored counts when focus is lost.
    if (Instance) return;
    Instance = this;
    // The application has the focus when the reporter appears: this is its first focus gain.
    if (ApplicationFocus::IsFocused()) LoadTotals();
    ApplicationFocus::OnFocusChanged.AddListener(this, [this](bool f) { OnApplicationFocus(f); });
}

void AnalyticsReporter::Start() {
    // A second reporter stays silent: listening too would send every level event twice.
    if (Instance.Get() != this || listening_) return;
    listening_ = true;
    ProgressManager::OnLevelStarted.AddListener(this, [this] { OnLevelStarted(); });
    ProgressManager::OnLevelCompleted.AddListener(this, [this] { OnLevelCompleted(); });
}

void AnalyticsReporter::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        LoadTotals();
    } else {
        SaveTotals();
    }
}

int AnalyticsReporter::GetLevel() {
    return ProgressManager::GetCurrentLevelNumber();
}

void AnalyticsReporter::SendDesignEvent(const std::string& eventName) {
    Sdks::GetAnalytics().NewDesignEvent(eventName);
}

// Pads with zeros up to digits, not counting the sign: Pad(7, 3) gives "007", Pad(-5, 3) gives
// "-005", and Pad(1234, 3) stays "1234" because nothing is cut off.
std::string AnalyticsReporter::Pad(std::int64_t value, int digits) {
    // Written from the unsigned magnitude so that the most negative value keeps its digits.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string number = std::to_string(magnitude);
    // Compared as int, so a negative digits adds no padding; as an unsigned number it would turn
    // into a huge width.
    if (static_cast<int>(number.size()) < digits) {
        number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
    }
    return value < 0 ? "-" + number : number;
}

std::string AnalyticsReporter::GetLevelTotalsKey(int level) {
    return "Analytics_Lvl" + std::to_string(level) + "_totals";
}

// Writes entries as key:count joined by commas, such as "rv_shop:3,rv_map:1". Nothing is escaped,
// so a key must contain neither ',' nor ':' if ParseTotals is to read it back.
std::string AnalyticsReporter::FormatTotals(const Totals& totals) {
    std::string out;
    for (const auto& [key, count] : totals) {
        if (!out.empty()) out += ',';
        out += key;
        out += ':';
        out += std::to_string(count);
    }
    return out;
}

// Reads up to the first malformed piece and keeps what came before it: "a:1,b:x,c:3" yields just a
// = 1. A repeated key keeps its first place but takes its last value, so "a:1,b:2,a:5" yields a =
// 5, b = 2.
AnalyticsReporter::Totals AnalyticsReporter::ParseTotals(const std::string& text) {
    Totals out;
    if (text.empty()) return out;
    std::string_view rest(text);
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a comma, find returns npos and substr takes all that is left, so the last piece
        // needs no special case.
        const std::string_view piece = rest.substr(0, comma);
        const std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos) break;
        const std::string_view key = piece.substr(0, colon);
        std::string_view number = piece.substr(colon + 1);
        // Cuts off anything after a second colon: "a:1:9" is read as a = 1.
        number = number.substr(0, number.find(':'));
        int count = 0;
        const char* end = number.data() + number.size();
        const auto [ptr, ec] = std::from_chars(number.data(), end, count);
        // The whole text has to be a number. from_chars alone would accept "12x" by stopping at
        // the x, which the ptr test catches; a value too large for int is reported through ec.
        if (number.empty() || ec != std::errc() || ptr != end) break;
        Entry(out, std::string(key)) = count;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

// Changes the count in memory alone; SaveTotals writes it later.
void AnalyticsReporter::AddTotal(const std::string& type, int amount) {
    Entry(totals, type) += amount;
}

void AnalyticsReporter::AddTotal(int lvl, const std::string& type, int amount) {
    // The first count of a level starts its totals from empty and creates its key at once.
    if (!Prefs::HasKey(GetLevelTotalsKey(lvl))) {
        totalsLvl.clear();
        // SaveTotals stores under the key of GetLevel(), not of lvl, so lvl is expected to be the
        // current level, as it is in OnAdWatchedTotalLvl. The amount is added after this save and
        // is stored with the next one.
        SaveTotals();
    }
    Entry(totalsLvl, type) += amount;
}

void AnalyticsReporter::SaveTotals() {
    // One commit for both, so the game's and the level's totals are saved together.
    PrefsStore& store = Prefs::GetCurrent();
    store.BeginBatch();
    store.SetString(TotalsKey, FormatTotals(totals));
    store.SetString(GetLevelTotalsKey(GetLevel()), FormatTotals(totalsLvl));
    store.CommitBatch();
}

// Replaces both lists with the stored ones, so counts added since the last save are dropped. That
// is why OnApplicationFocus saves on losing focus, before a later gain loads again.
void AnalyticsReporter::LoadTotals() {
    totals = ParseTotals(Prefs::GetString(TotalsKey, ""));
    totalsLvl = ParseTotals(Prefs::GetString(GetLevelTotalsKey(GetLevel()), ""));
}

void AnalyticsReporter::OnLevelStarted() {
    Sdks::GetPublisher().LevelStarted(GetLevel(), 1, std::nullopt);
}

void AnalyticsReporter::OnLevelCompleted() {
    Sdks::GetPublisher().LevelCompleted(GetLevel(), 1, std::nullopt, std::nullopt);
}

void AnalyticsReporter::Fire() {
    Sdks::GetPublisher().GameStarted();
}

void AnalyticsReporter::TutorialStepStarted(const std::string& prefix, const std::string& cycleID,
                                            int stepIndex) {
    // Step 2 of cycle "c1" in level 4 with prefix "intro" gives
    // "start:tutorial_intro:level004:c1:step02". TutorialStepCompleted builds the same name behind
    // "complete:", so change both together to keep the pairs matching.
    SendDesignEvent("start:tutorial_" + prefix + ":level" + Pad(GetLevel(), 3) + ":" + cycleID +
                    ":step" + Pad(stepIndex, 2));
}

void AnalyticsReporter::TutorialStepCompleted(const std::string& prefix, const std::string& cycleID,
                                              int stepIndex) {
    SendDesignEvent("complete:tutorial_" + prefix + ":level" + Pad(GetLevel(), 3) + ":" + cycleID +
                    ":step" + Pad(stepIndex, 2));
}

void AnalyticsReporter::CheckPointReached(int cpNumber) {
    // The level is not padded here or in ItemHacked, unlike in the tutorial and ad names: level 7
    // reads "level7", not "level007".
    SendDesignEvent("gameplay:checkpoint:level" + std::to_string(GetLevel()) + ":" +
                    std::to_string(cpNumber));
}

void AnalyticsReporter::ItemHacked(const std::string& itemName) {
    SendDesignEvent("gameplay:hacked:level" + std::to_string(GetLevel()) + ":" + itemName);
}

void AnalyticsReporter::OnNotificationOpenedTotal(const std::string& id) {
    const std::string key = "notification_" + id;
    // Counted before sending, so the number includes this opening: the third one for "daily" sends
    // "notification:open:daily:3". The "notification_" prefix keeps the key apart from the "rv_"
    // counts in the same list.
    AddTotal(key, 1);
    SendDesignEvent("notification:open:" + id + ":" + std::to_string(Entry(totals, key)));
}

void AnalyticsReporter::OnMenuOpened(const std::string& menu) {
    SendDesignEvent("uiInteraction:open:" + menu);
}

void AnalyticsReporter::OnMenuClosed(const std::string& menu) {
    SendDesignEvent("uiInteraction:close:" + menu);
}

void AnalyticsReporter::OnSettingMuted(const std::string& settingName) {
    SendDesignEvent("uiInteraction:action:settings:muted:" + settingName);
}

void AnalyticsReporter::OnSettingUnMuted(const std::string& settingName) {
    SendDesignEvent("uiInteraction:action:settings:unmuted:" + settingName);
}

void AnalyticsReporter::OnSettingOn(const std::string& settingName) {
    SendDesignEvent("uiInteraction:action:settings:turnedOn:" + settingName);
}

void AnalyticsReporter::OnSettingOff(const std::string& settingName) {
    SendDesignEvent("uiInteraction:action:settings:turnedOff:" + settingName);
}

void AnalyticsReporter::OnInventoryTabSelected(const std::string& tabName) {
    SendDesignEvent("uiInteraction:action:inventory:openedTab:" + tabName);
}

void AnalyticsReporter::OnInventorySlotSelected(const std::string& itemId) {
    SendDesignEvent("uiInteraction:action:inventory:selectedItem:" + itemId);
}

void AnalyticsReporter::OnAdAction(AdAction adAction, AdType adType, const std::string& placement) {
    // Ad actions go out as ad events rather than design events, with the mediation SDK's name
    // alongside the placement.
    Sdks::GetAnalytics().NewAdEvent(adAction, adType, Sdks::GetAdMediation().GetName(), placement);
}

void AnalyticsReporter::OnAdWatched(const std::string& source) {
    SendDesignEvent("rv:watched:" + source + ":level" + Pad(GetLevel(), 3));
}

void AnalyticsReporter::OnAdWatched(const std::string& source, const std::string& name) {
    SendDesignEvent("rv:watched:" + source + ":level" + Pad(GetLevel(), 3) + ":" + name);
}

void AnalyticsReporter::OnAdWatched(const std::string& source, int val) {
    SendDesignEvent("rv:watched:" + source + ":level" + Pad(GetLevel(), 3) + ":" +
                    std::to_string(val));
}

void AnalyticsReporter::OnAdWatched(const std::string& source, const std::string& name, int val) {
    // This overload leaves the level out of the name, unlike the other three.
    SendDesignEvent("rv:watched:" + source + ":" + name + ":" + std::to_string(val));
}

void AnalyticsReporter::OnAdWatchedTotalLvl(const std::string& source) {
    // The same key may also exist in totals, where OnAdWatchedTotal counts over the whole game;
    // the two counts are independent. A first watch from "shop" in level 4 sends
    // "rv:watched:shop:level004:1".
    const std::string key = "rv_" + source;
    AddTotal(GetLevel(), key, 1);
    SendDesignEvent("rv:watched:" + source + ":level" + Pad(GetLevel(), 3) + ":" +
                    std::to_string(Entry(totalsLvl, key)));
}

void AnalyticsReporter::OnAdWatchedTotal(const std::string& source, const std::string& name) {
    // name is part of the event but not of the key, so all names of one source share a count:
    // "hat" and then "coat" from a new source "shop" send 1 and then 2.
    const std::string key = "rv_" + source;
    AddTotal(key, 1);
    SendDesignEvent("rv:watched:" + source + ":" + name + ":" + std::to_string(Entry(totals, key)));
}

void AnalyticsReporter::OnAdSkipped(const std::string& source) {
    // Skips are reported without being added to either list of counts.
    SendDesignEvent("rv:skipped:" + source + ":level" + Pad(GetLevel(), 3));
}

}  // namespace nw
