/*
 * Checks the event names an analytics reporter builds, the running totals it keeps, and the calls
 * that reach the publisher SDK. Events are captured by a recording SDK put in place of the
 * analytics one, while publisher calls are read back from a file of JSON lines. Totals are read
 * from the preferences when a reporter starts or the application gains focus, counted in memory,
 * and written back when focus is lost. The reporter instance, the focus state, the SDKs and the
 * level number are static, so the fixture resets the first three around each test and the tests
 * set the level themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/services/AnalyticsCheckPoint.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/GameServicesTypes.h"
#include "game/services/PublisherSdkStarter.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/ApplicationFocus.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/IPublisherSdk.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/Sdks.h"
#include "platform/ui/Button.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {
namespace {

// Keeps the names of the design events and ad events it is sent.
class RecordingAnalytics : public IAnalyticsSdk {
public:
    // Keeps a reference to the caller's list, which therefore has to outlive this object.
    explicit RecordingAnalytics(std::vector<std::string>& names) : names_(names) {}
    const char* GetName() const override { return "analytics"; }
    bool IsInitialized() const override { return true; }
    void NewDesignEvent(const std::string& eventName) override { names_.push_back(eventName); }
    // Ad events go into the same list as design events, so their relative order can be checked.
    // The "ad " prefix tells them apart, as in "ad Show Interstitial mediation menu".
    void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                    const std::string& placement) override {
        names_.push_back(std::string("ad ") + ToString(action) + " " + ToString(type) + " " +
                         adSdkName + " " + placement);
    }
    void SetCustomDimension01(const std::string& d) override { dimension_ = d; }
    const std::string& GetCustomDimension01() const override { return dimension_; }

private:
    std::vector<std::string>& names_;
    std::string dimension_;
};

// A scene with one reporter, the design events it sends recorded, at a chosen level number.
class AnalyticsReporterTest : public KitCoreFixture {
protected:
    // The types are registered first because the scenes name their components by string. Reset has
    // to come before SetAnalytics, or it would discard the recorder just installed.
    AnalyticsReporterTest() {
        RegisterGameServicesTypes();
        Reset();
        Sdks::SetAnalytics(std::make_unique<RecordingAnalytics>(names));
    }
    // Runs while names still exists, since the members are destroyed after this body. The recorder
    // refers to that list.
    ~AnalyticsReporterTest() override { Reset(); }
    static void Reset() {
        AnalyticsReporter::Instance.Reset();
        ApplicationFocus::ResetForTesting();
        Sdks::ResetForTesting();
        SdkSettings::ResetForTesting();
    }
    // The level is set before the scene loads, so the reporter already finds it when it starts.
    // The frame gives the reporter time to start. The returned reference belongs to the active
    // scene and must not be used after another load.
    AnalyticsReporter& StartReporter(int level) {
        ProgressManager::curLevelNumber = level;
        engine.LoadScene(R"({"entities": [
            {"name": "Managers", "components": [{"type": "AnalyticsReporter"}]}]})");
        engine.RunFrames(1);
        return *engine.Get().GetActiveScene().Find("Managers")->GetComponent<AnalyticsReporter>();
    }
    // The names sent by fn, forgetting earlier ones.
    std::vector<std::string> Sent(const std::function<void()>& fn) {
        // Events sent while the scene started or by an earlier call would otherwise be counted as
        // sent by fn.
        names.clear();
        fn();
        return names;
    }

    std::vector<std::string> names;
};

TEST_F(AnalyticsReporterTest, EventNamesFollowTheirFormats) {
    AnalyticsReporter& r = StartReporter(7);
    // The level is padded to three digits in the tutorial and ad names but written plainly in the
    // gameplay ones: level007 against level7. Tutorial steps are padded to two digits. An empty
    // item name still leaves its colon, and the OnAdWatched form with both a reward and an amount
    // leaves the level out.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { r.TutorialStepStarted("intro", "c1", 2); },
         "start:tutorial_intro:level007:c1:step02"},
        {[&] { r.TutorialStepCompleted("intro", "c1", 12); },
         "complete:tutorial_intro:level007:c1:step12"},
        {[&] { r.CheckPointReached(4); }, "gameplay:checkpoint:level7:4"},
        {[&] { r.ItemHacked("Vault Door"); }, "gameplay:hacked:level7:Vault Door"},
        {[&] { r.ItemHacked(""); }, "gameplay:hacked:level7:"},
        {[&] { r.OnMenuOpened("shop"); }, "uiInteraction:open:shop"},
        {[&] { r.OnMenuClosed("shop"); }, "uiInteraction:close:shop"},
        {[&] { r.OnSettingMuted("sfx"); }, "uiInteraction:action:settings:muted:sfx"},
        {[&] { r.OnSettingUnMuted("sfx"); }, "uiInteraction:action:settings:unmuted:sfx"},
        {[&] { r.OnSettingOn("haptics"); }, "uiInteraction:action:settings:turnedOn:haptics"},
        {[&] { r.OnSettingOff("haptics"); }, "uiInteraction:action:settings:turnedOff:haptics"},
        {[&] { r.OnInventoryTabSelected("hats"); },
         "uiInteraction:action:inventory:openedTab:hats"},
        {[&] { r.OnInventorySlotSelected("hat_3"); },
         "uiInteraction:action:inventory:selectedItem:hat_3"},
        {[&] { r.OnAdWatched("shop"); }, "rv:watched:shop:level007"},
        {[&] { r.OnAdWatched("shop", std::string("coins")); }, "rv:watched:shop:level007:coins"},
        {[&] { r.OnAdWatched("shop", 5); }, "rv:watched:shop:level007:5"},
        {[&] { r.OnAdWatched("shop", "coins", 5); }, "rv:watched:shop:coins:5"},
        {[&] { r.OnAdSkipped("shop"); }, "rv:skipped:shop:level007"},
        {[&] { r.OnAdAction(AdAction::RewardReceived, AdType::RewardedVideo, "shop"); },
         "ad RewardReceived RewardedVideo mediation shop"},
    };
    for (const auto& [call, expected] : cases) {
        // Comparing whole lists also proves that each call sends exactly one event.
        EXPECT_EQ(Sent(call), std::vector<std::string>{expected});
    }
}

// The operations of two and three arguments can be wired in level data: a button's click
// reports a tutorial step, an ad action (enumerations by name) and each form of OnAdWatched.
TEST_F(AnalyticsReporterTest, TutorialAndAdOperationsCanBeWiredInLevelData) {
    ProgressManager::curLevelNumber = 7;
    // A single argument is given as "arg", several as "args". The number and types of the
    // arguments choose the form of OnAdWatched: ["shop", "coins"] takes the text form and ["shop",
    // 5] the number form. Enumeration values are written by name, such as "Show".
    engine.LoadScene(R"({"entities": [
        {"name": "Managers", "components": [{"type": "AnalyticsReporter"}]},
        {"name": "Button", "components": [{"type": "Button", "OnClick": [
          {"target": "Managers", "component": "AnalyticsReporter", "call": "TutorialStepStarted",
           "args": ["intro", "c1", 2]},
          {"target": "Managers", "component": "AnalyticsReporter", "call": "TutorialStepCompleted",
           "args": ["intro", "c1", 3]},
          {"target": "Managers", "component": "AnalyticsReporter", "call": "OnAdAction",
           "args": ["Show", "Interstitial", "menu"]},
          {"target": "Managers", "component": "AnalyticsReporter", "call": "OnAdWatched", "arg": "shop"},
          {"target": "Managers", "component": "AnalyticsReporter", "call": "OnAdWatched", "args": ["shop", "coins"]},
          {"target": "Managers", "component": "AnalyticsReporter", "call": "OnAdWatched", "args": ["shop", 5]},
          {"target": "Managers", "component": "AnalyticsReporter", "call": "OnAdWatched", "args": ["shop", "coins", 5]},
          {"target": "Managers", "component": "AnalyticsReporter", "call": "OnAdWatchedTotal", "args": ["shop", "coins"]}
        ]}]}]})");
    engine.RunFrames(1);
    Button* button = engine.Get().GetActiveScene().Find("Button")->GetComponent<Button>();
    // One click runs the eight calls in the order they are listed. The last two names differ only
    // in their number: the 5 was passed in, while the 1 is the first count of a running total.
    EXPECT_EQ(
        Sent([&] { button->OnClick.Invoke(); }),
        (std::vector<std::string>{"start:tutorial_intro:level007:c1:step02",
                                  "complete:tutorial_intro:level007:c1:step03",
                                  "ad Show Interstitial mediation menu", "rv:watched:shop:level007",
                                  "rv:watched:shop:level007:coins", "rv:watched:shop:level007:5",
                                  "rv:watched:shop:coins:5", "rv:watched:shop:coins:1"}));
}

TEST_F(AnalyticsReporterTest, LevelNumbersArePaddedToAtLeastThreeDigitsAndNeverCut) {
    const std::pair<int, const char*> cases[] = {
        {1, "rv:skipped:s:level001"},
        {42, "rv:skipped:s:level042"},
        {1000, "rv:skipped:s:level1000"},
        {123456, "rv:skipped:s:level123456"},
    };
    AnalyticsReporter& r = StartReporter(1);
    for (const auto& [level, expected] : cases) {
        // Changing the number without a new scene works because the reporter reads it anew for
        // each event.
        ProgressManager::curLevelNumber = level;
        EXPECT_EQ(Sent([&] { r.OnAdSkipped("s"); }), std::vector<std::string>{expected});
    }
    ProgressManager::curLevelNumber = 1000;
    EXPECT_EQ(Sent([&] { r.ItemHacked("X"); }),
              std::vector<std::string>{"gameplay:hacked:level1000:X"});
    // The sign does not count toward the width: 7 is padded to three digits and the minus goes in
    // front.
    EXPECT_EQ(AnalyticsReporter::Pad(-7, 3), "-007");
}

// Each level has its own key for its totals, beside the one for the whole game. Counting goes on
// in memory; the stored text changes when the application loses focus.
TEST_F(AnalyticsReporterTest, LevelTotalsCountFromAFreshInstallAndAreStoredOnFocusLoss) {
    AnalyticsReporter& r = StartReporter(3);
    EXPECT_EQ(Sent([&] { r.OnAdWatchedTotalLvl("shop"); }),
              std::vector<std::string>{"rv:watched:shop:level003:1"});
    // The level's key is created by its first count, empty until the next save.
    EXPECT_TRUE(Prefs::HasKey("Analytics_Lvl3_totals"));
    // The fallback "x" tells an empty stored text from an absent key, for which "x" would come
    // back.
    EXPECT_EQ(Prefs::GetString("Analytics_Lvl3_totals", "x"), "");
    // The count reaches 2 although the stored text is still empty, so it comes from memory.
    EXPECT_EQ(Sent([&] { r.OnAdWatchedTotalLvl("shop"); }),
              std::vector<std::string>{"rv:watched:shop:level003:2"});

    // Losing focus saves both kinds of totals. Nothing was counted for the whole game here, so its
    // key is created with an empty text.
    ApplicationFocus::SetFocused(false);
    EXPECT_EQ(Prefs::GetString("Analytics_Lvl3_totals"), "rv_shop:2");
    EXPECT_EQ(Prefs::GetString("Analytics_Totals", "x"), "");

    // A level without a stored key starts its totals from empty; the old level keeps its own.
    ApplicationFocus::SetFocused(true);
    // Switching the level in the running reporter is enough: the next count finds no key for level
    // 4 and starts at 1 instead of continuing level 3's 2.
    ProgressManager::curLevelNumber = 4;
    EXPECT_EQ(Sent([&] { r.OnAdWatchedTotalLvl("shop"); }),
              std::vector<std::string>{"rv:watched:shop:level004:1"});
    ApplicationFocus::SetFocused(false);
    EXPECT_EQ(Prefs::GetString("Analytics_Lvl4_totals"), "rv_shop:1");
    EXPECT_EQ(Prefs::GetString("Analytics_Lvl3_totals"), "rv_shop:2");
}

// Follows the game-wide totals through counting, saving, a restart and a change made while the
// application is out of focus.
TEST_F(AnalyticsReporterTest, TotalsKeepInsertionOrderAndSurviveARestart) {
    AnalyticsReporter& r = StartReporter(2);
    for (int i = 1; i <= 3; ++i) {
        // The second argument appears in the event name but not in the key of the total: three
        // calls with "store" are saved as "rv_shop:3".
        EXPECT_EQ(Sent([&] { r.OnAdWatchedTotal("shop", "store"); }),
                  std::vector<std::string>{"rv:watched:shop:store:" + std::to_string(i)});
    }
    EXPECT_EQ(Sent([&] { r.OnNotificationOpenedTotal("daily"); }),
              std::vector<std::string>{"notification:open:daily:1"});
    // Nothing is stored until the application loses the focus.
    EXPECT_FALSE(Prefs::HasKey("Analytics_Totals"));
    ApplicationFocus::SetFocused(false);
    // The order is that of first counting, not the alphabet, which would put notification_daily
    // first.
    EXPECT_EQ(Prefs::GetString("Analytics_Totals"), "rv_shop:3,notification_daily:1");

    // The next run: a new reporter reads the totals when it appears.
    AnalyticsReporter::Instance.Reset();
    // With the instance and the focus state reset but the preferences kept, the next load behaves
    // like a new run of the game.
    ApplicationFocus::ResetForTesting();
    AnalyticsReporter& next = StartReporter(2);
    EXPECT_EQ(next.GetTotals(),
              (AnalyticsReporter::Totals{{"rv_shop", 3}, {"notification_daily", 1}}));
    // Counting goes on from the stored 1 instead of starting over.
    EXPECT_EQ(Sent([&] { next.OnNotificationOpenedTotal("daily"); }),
              std::vector<std::string>{"notification:open:daily:2"});

    // A focus gain replaces the in-memory totals by the stored ones.
    ApplicationFocus::SetFocused(false);
    // Has to be written after the focus loss, because that loss saves the reporter's own totals
    // under the same key.
    Prefs::SetString("Analytics_Totals", "rv_bonus:9");
    ApplicationFocus::SetFocused(true);
    // The stored text replaces the totals as a whole. Merged totals would still contain rv_shop
    // and notification_daily.
    EXPECT_EQ(next.GetTotals(), (AnalyticsReporter::Totals{{"rv_bonus", 9}}));
}

TEST_F(AnalyticsReporterTest, StoredTotalsParseUpToTheFirstBadPiece) {
    using T = AnalyticsReporter::Totals;
    // Parsing stops at the first piece it cannot read and keeps what came before: in
    // "a:1,broken,c:3" the valid c is lost as well. A missing number, a trailing comma or a number
    // beyond the int range, such as 99999999999, ends it too. Zero and negative counts are
    // accepted.
    const std::pair<const char*, T> cases[] = {
        {"", T{}},
        {"rv_shop:3,notification_daily:1", T{{"rv_shop", 3}, {"notification_daily", 1}}},
        {"a:1,broken,c:3", T{{"a", 1}}},
        {"a:1,b:x", T{{"a", 1}}},
        {"a:1,b:", T{{"a", 1}}},
        {"a:1,", T{{"a", 1}}},
        {"a:99999999999", T{}},
        {"a:-2,b:0", T{{"a", -2}, {"b", 0}}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(AnalyticsReporter::ParseTotals(text), expected) << text;
    }
    // Empty totals become an empty text, which parses back to empty totals, so saving before
    // anything is counted does no harm to the next load.
    EXPECT_EQ(AnalyticsReporter::FormatTotals(T{}), "");
    const T two{{"rv_shop", 3}, {"notification_daily", 1}};
    EXPECT_EQ(AnalyticsReporter::FormatTotals(two), "rv_shop:3,notification_daily:1");
    EXPECT_EQ(AnalyticsReporter::ParseTotals(AnalyticsReporter::FormatTotals(two)), two);
}

// The publisher calls, counted from the stand-in's record.
class PublisherCallsTest : public AnalyticsReporterTest {
protected:
    PublisherCallsTest() {
        Sdks::ResetForTesting();
        SdkSettings::SetDataFolder(data.GetPath());
    }
    // Reads the whole file anew on each call, one entry per line in the order written. The file
    // grows throughout a test; if it cannot be opened, the result is empty.
    std::vector<std::string> Record() const {
        std::ifstream in(data.GetPath() + "/analytics.jsonl");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    TempDir data;
};

// A second reporter must neither take over the instance nor report along with the first, or the
// level lines would appear twice.
TEST_F(PublisherCallsTest, LevelStartAndCompleteAreReportedOnceEvenWithASecondReporter) {
    AnalyticsReporter& first = StartReporter(5);
    Entity& extra = Entity::Create("Second");
    extra.AddComponent<AnalyticsReporter>();
    engine.RunFrames(1);
    EXPECT_EQ(AnalyticsReporter::Instance.Get(), &first);

    // The failure between start and completion leaves no line of its own, and the completion still
    // carries attempt 1.
    ProgressManager::OnLevelStarted.Invoke();
    ProgressManager::OnLevelFailed.Invoke();
    ProgressManager::OnLevelCompleted.Invoke();
    first.Fire();
    EXPECT_EQ(Record(), (std::vector<std::string>{
                            R"({"kind":"publisher","name":"LevelStarted","fields":{"level":5,)"
                            R"("attempt":1}})",
                            R"({"kind":"publisher","name":"LevelCompleted","fields":{"level":5,)"
                            R"("attempt":1}})",
                            R"({"kind":"publisher","name":"GameStarted","fields":{}})"}));
}

TEST_F(PublisherCallsTest, TheStarterShowsTheDebugOverlayOnlyInDevelopmentBuilds) {
    for (bool development : {true, false}) {
        SCOPED_TRACE(development);
        // Set before the scene loads, because the starter reads it as it starts.
        SdkSettings::SetDevelopmentBuild(development);
        engine.LoadScene(R"({"entities": [
            {"name": "Sdk", "components": [{"type": "PublisherSdkStarter"}]}]})");
        engine.RunFrames(1);
        EXPECT_EQ(Sdks::GetPublisher().IsDebugOverlayShown(), development);
        const std::string shown = R"({"kind":"publisher","name":"ShowDebugOverlay","fields":)"
                                  R"({"installModeOverride":false}})";
        const std::string hidden = R"({"kind":"publisher","name":"HideDebugOverlay","fields":{}})";
        // Both rounds write to the same file, so the newest line is the one to check. A build that
        // is not for development records an explicit hide and does not simply stay silent.
        EXPECT_EQ(Record().back(), development ? shown : hidden);
    }
}

// A checkpoint volume with two kinematic probes: one tagged "Player", one not.
TEST_F(AnalyticsReporterTest, ACheckPointReportsThePlayerOnceAndIgnoresOthers) {
    // Physics is installed before the load, so that the colliders and bodies in the scene have a
    // world to join.
    InstallPhysics(engine.Get());
    ProgressManager::curLevelNumber = 2;
    // The box reaches 1 unit from the origin and the probes have a radius of 0.3, so at x = 10 and
    // x = -10 both start well outside it.
    engine.LoadScene(R"({"entities": [
        {"name": "Managers", "components": [{"type": "AnalyticsReporter"}]},
        {"name": "CheckPoint", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
            {"type": "AnalyticsCheckPoint", "cpNumber": 3}]},
        {"name": "Guard", "position": [10, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.3}]},
        {"name": "Hero", "tag": "Player", "position": [-10, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.3}]}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    Entity& checkpoint = *scene.Find("CheckPoint");
    engine.RunFrames(1);

    // The untagged probe goes first: the volume must neither report it nor switch itself off, or
    // the player arriving later would go unnoticed. The probe stays inside while the player
    // enters.
    scene.Find("Guard")->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
    engine.RunFrames(3);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(checkpoint.IsActiveSelf());

    scene.Find("Hero")->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
    engine.RunFrames(3);
    // The level is unpadded here, and the final 3 is the cpNumber from the scene data.
    EXPECT_EQ(names, std::vector<std::string>{"gameplay:checkpoint:level2:3"});
    // The volume deactivates itself after reporting, which is what keeps the player from being
    // reported twice.
    EXPECT_FALSE(checkpoint.IsActiveSelf());
}

}  // namespace
}  // namespace nw::test
