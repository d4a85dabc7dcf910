/*
 * Checks how a consumable's balance moves between the manager, the stored preferences and the
 * number on the bar. The tests load a small UI through the fixture, change the balance by adding,
 * deducting or setting, and then compare these places, which may differ on purpose: a hidden
 * change is stored but leaves the bar alone. Adds are also checked through the trace file, which
 * reports the increase that was really applied after capping. Preferences outlive a scene load, so
 * a test that loads more than one scene has to clear or expect what the earlier one stored.
 */
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Trace.h"
#include "platform/ui/UIElement.h"
#include "tests/kit/casual/CasualFixture.h"

namespace nw::test {
namespace {

// The stored balance of the id "coins". Tests seed and read it directly, so they notice when the
// manager starts to store under another key, which would orphan balances saved earlier.
const char* const kUnitsKey = "CONSUMABLE_coins_UNITS";

class ConsumablesManagerTest : public CasualFixture {
protected:
    // Lines written to the trace while fn runs.
    std::string TraceOf(const std::function<void()>& fn) {
        const std::string path = engine.GetAssets().GetPath() + "/trace.jsonl";
        EXPECT_TRUE(Trace::Open(path));
        fn();
        // The trace is closed before the file is read, so that the text returned holds everything
        // fn caused.
        Trace::Close();
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Ends with the closing brace, so the amount must match to its last digit: "20.0000" does not
    // match a longer number that merely starts the same way.
    static std::string CoinsAdded(const std::string& amount) {
        return R"("event":"coins_added","consumable":"coins","amount":)" + amount + "}";
    }
};

TEST_F(ConsumablesManagerTest, BalancesLiveInPrefsAndSurviveANewManager) {
    LoadUi();
    // Never stored: the starting value, shown on the bar when the manager wakes.
    EXPECT_EQ(Manager().GetConsumableUnits("coins"), 100);
    // Reading a balance that was never stored answers with the starting value but does not write
    // it.
    EXPECT_FALSE(Prefs::HasKey(kUnitsKey));
    EXPECT_EQ(BarText(), "100");

    // The last argument turns the flying units off, so the bar can be checked without running
    // frames: 100 + 12.5 - 40 = 72.5.
    Manager().AddUnits("coins", 12.5f, nullptr, true);
    EXPECT_TRUE(Manager().DeductUnits("coins", 40, false, false));
    EXPECT_EQ(Prefs::GetFloat(kUnitsKey), 72.5f);
    EXPECT_EQ(BarText(), "72.5");

    // The next scene's manager replaces the destroyed one and reads the stored balance.
    ConsumablesManager* first = &Manager();
    LoadUi();
    // Stops the test here if no manager took over, because Manager() is dereferenced below.
    ASSERT_TRUE(ConsumablesManager::Instance);
    EXPECT_NE(&Manager(), first);
    EXPECT_EQ(Manager().GetConsumableUnits("coins"), 72.5f);
    EXPECT_EQ(BarText(), "72.5");
}

TEST_F(ConsumablesManagerTest, ALaterManagerStaysInertWhileTheFirstLives) {
    LoadUi();
    ConsumablesManager* first = &Manager();
    Entity& extra = Entity::Create("Second");
    auto* second = extra.AddComponent<ConsumablesManager>();
    EXPECT_EQ(ConsumablesManager::Instance.Get(), first);
    // The instance check alone would not show whether the second manager had registered
    // consumables of its own; the empty dictionary does.
    EXPECT_TRUE(second->consumablesDict.empty());
}

TEST_F(ConsumablesManagerTest, AddedUnitsAreCappedAndTraced) {
    // data is a JSON fragment spliced into the asset after the id. traced is the increase after
    // capping, not the amount asked for.
    struct Case {
        const char* name;
        const char* data;
        float stored;  // balance before the add, none when negative
        float add;
        float balance;
        const char* traced;
        const char* shown;
    };
    // In the third case 100 + 30 would be 130, the cap of 120 cuts it, and 20 is traced. In the
    // last one the stored 120 wins over the starting value 0, so nothing can be added.
    const Case cases[] = {
        {"uncapped", R"("StartingValue": 100)", -1, 30, 130, "30.0000", "130"},
        {"capped below the maximum", R"("StartingValue": 100, "IsCapped": true,
                                        "MaximumAmount": 200)",
         -1, 30, 130, "30.0000", "130"},
        {"capped, crossing the maximum", R"("StartingValue": 100, "IsCapped": true,
                                            "MaximumAmount": 120)",
         -1, 30, 120, "20.0000", "120"},
        {"capped, at the maximum", R"("StartingValue": 0, "IsCapped": true,
                                      "MaximumAmount": 120)",
         120, 30, 120, "0.0000", "120"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the scene loads: a balance left by the previous case would hide this
        // case's starting value.
        Prefs::DeleteAll();
        if (c.stored >= 0) Prefs::SetFloat(kUnitsKey, c.stored);
        // Each case gets its own asset: loaded assets are kept for the whole run.
        const std::string asset = "consumables/Case" + std::to_string(index++);
        engine.GetAssets().Write(
            "resources/" + asset + ".json",
            std::string(R"({"type": "ConsumableData", "ID": "coins", )") + c.data + "}");
        LoadUi("", asset);

        const std::string trace = TraceOf([&] { Manager().AddUnits("coins", c.add); });
        // The balance is stored at once, before any frame has run and while the units are still to
        // fly.
        EXPECT_EQ(Prefs::GetFloat(kUnitsKey), c.balance);
        EXPECT_NE(trace.find(CoinsAdded(c.traced)), std::string::npos) << trace;
        // Even an increase of 0 flies the minimum number of units.
        EXPECT_GE(TakenUnits(), 1);
        // The bar text is compared only after the flight has ended and one more second has passed,
        // so that a number still changing is not caught halfway.
        SecondsUntil([] { return !Animation().IsUnitAnimationPlaying(); });
        engine.RunSeconds(1);
        EXPECT_EQ(BarText(), c.shown);
    }
}

TEST_F(ConsumablesManagerTest, DeductingNeedsTheWholeAmount) {
    LoadUi();
    // Its first element stands in for the group's visibility; at() throws if the fixture's group
    // were empty.
    UIElement* element = Manager().defaultOutOfUnitsUIEG->elements.at(0).Get();
    ASSERT_FALSE(element->IsVisible());

    // Short, without the group: refused, nothing shown, nothing changed.
    EXPECT_FALSE(Manager().DeductUnits("coins", 100.5f, false, false));
    EXPECT_FALSE(element->IsVisible());
    EXPECT_EQ(Manager().GetConsumableUnits("coins"), 100);

    // Short, with the group: the manager's default group is shown.
    EXPECT_FALSE(Manager().DeductUnits("coins", 101, true, false));
    EXPECT_TRUE(element->IsVisible());
    EXPECT_EQ(BarText(), "100");

    // Hidden deduction of the exact balance: stored, bar untouched.
    EXPECT_TRUE(Manager().DeductUnits("coins", 100, false, true));
    EXPECT_EQ(Manager().GetConsumableUnits("coins"), 0);
    EXPECT_EQ(BarText(), "100");
    // The exact balance was accepted above, so the limit is inclusive; at 0 even a hundredth is
    // too much.
    EXPECT_FALSE(Manager().DeductUnits("coins", 0.01f, false, false));
    EXPECT_EQ(Manager().GetConsumableUnits("coins"), 0);
}

TEST_F(ConsumablesManagerTest, AConsumablesOwnOutOfUnitsGroupWinsOverTheDefault) {
    LoadUi();
    Entity& overrideEntity = Entity::Create("Override");
    auto* group = overrideEntity.AddComponent<UIElementGroup>();
    Entity& elementEntity = Entity::Create("Panel", &overrideEntity);
    auto* element = elementEntity.AddComponent<UIElement>();
    // Hidden first, so that the group being visible later can only come from the refused
    // deduction.
    element->Hide(true);
    group->elements.push_back(element);
    Coins().OutOfUnitsUIEGOverride = group;

    EXPECT_FALSE(Manager().DeductUnits("coins", 500, true, false));
    EXPECT_TRUE(group->IsVisible());
    EXPECT_FALSE(Manager().defaultOutOfUnitsUIEG->IsVisible());
}

TEST_F(ConsumablesManagerTest, SetAndHiddenChangesFollowTheBarOnlyWhenAsked) {
    LoadUi();
    Manager().SetConsumableUnits("coins", 150, false);
    EXPECT_EQ(BarText(), "150");
    Manager().SetConsumableUnits("coins", 10, true);
    EXPECT_EQ(BarText(), "150");
    EXPECT_EQ(Manager().GetConsumableUnits("coins"), 10);

    // A hidden add stores and traces but shows and flies nothing.
    const std::string trace =
        TraceOf([&] { Manager().AddUnits("coins", 5, nullptr, false, true); });
    // The balance goes from 10 to 15 while the bar still shows the 150 of the last visible change.
    EXPECT_NE(trace.find(CoinsAdded("5.0000")), std::string::npos) << trace;
    EXPECT_EQ(Manager().GetConsumableUnits("coins"), 15);
    EXPECT_EQ(BarText(), "150");
    EXPECT_EQ(TakenUnits(), 0);

    // Without animation the bar shows the new balance at once.
    Manager().AddUnits("coins", 5, nullptr, true);
    // 15 + 5 = 20. The bar takes the stored balance; adding to its own stale number would have
    // shown 155.
    EXPECT_EQ(BarText(), "20");
    EXPECT_EQ(TakenUnits(), 0);
}

TEST_F(ConsumablesManagerTest, UnknownIdsAndBadAmountsChangeNothing) {
    LoadUi();
    LogCapture log;
    // The calls share one capture, so an event from any of them would break the check for an empty
    // trace.
    const std::string trace = TraceOf([&] {
        Manager().AddUnits("gems", 10);
        EXPECT_FALSE(Manager().DeductUnits("gems", 10, true, false));
        Manager().SetConsumableUnits("gems", 10, false);
        // -1 marks an unknown id and cannot be mistaken for an empty balance of 0.
        EXPECT_EQ(Manager().GetConsumableUnits("gems"), -1);
        // NaN compares false with every number, so a check such as "amount below zero" would let
        // it through, and one such add would spoil the balance for good.
        Manager().AddUnits("coins", std::numeric_limits<float>::quiet_NaN());
        Manager().SetConsumableUnits("coins", std::numeric_limits<float>::infinity(), false);
    });
    EXPECT_EQ(trace, "");
    int unknown = 0;
    for (const std::string& line : log.GetLines()) {
        if (line.find("There's no consumable with the given id (gems)") != std::string::npos) {
            ++unknown;
        }
    }
    // One message for each of the four calls that name gems: add, deduct, set and get.
    EXPECT_EQ(unknown, 4);
    EXPECT_TRUE(log.Contains("not a finite number"));
    EXPECT_EQ(Manager().GetConsumableUnits("coins"), 100);
    EXPECT_FALSE(Prefs::HasKey("CONSUMABLE_gems_UNITS"));
    // The deduction of gems did ask for the group, but an unknown id is not a shortage.
    EXPECT_FALSE(Manager().defaultOutOfUnitsUIEG->IsVisible());
}

TEST_F(ConsumablesManagerTest, BrokenListEntriesAreReportedAndTheRestRegistered) {
    engine.GetAssets().Write("resources/consumables/Gems.json",
                             R"({"type": "ConsumableData", "ID": "gems", "StartingValue": 3})");
    LogCapture log;
    // The list positions matter: entry 1 has no Data and entry 2 repeats entry 0, which is how the
    // messages below number them. The valid entry behind them proves that registration goes on.
    engine.LoadScene(R"({"entities": [{"name": "Managers", "components": [
        {"type": "ConsumablesManager", "consumables": [
           {"Data": {"asset": "consumables/Coins"}},
           {},
           {"Data": {"asset": "consumables/Coins"}},
           {"Data": {"asset": "consumables/Gems"}}]}]}]})");
    EXPECT_TRUE(log.Contains("consumables[1] has no Data"));
    EXPECT_TRUE(log.Contains("consumables[2] repeats the id (coins)"));
    EXPECT_EQ(Manager().consumablesDict.size(), 2u);
    EXPECT_EQ(Manager().GetConsumableUnits("gems"), 3);
    // A consumable without a bar or units still counts.
    Manager().AddUnits("gems", 4);
    EXPECT_EQ(Manager().GetConsumableUnits("gems"), 7);
    // Lets anything the animated add has started run to its end without a bar to report to.
    engine.RunSeconds(2);
}

}  // namespace
}  // namespace nw::test
