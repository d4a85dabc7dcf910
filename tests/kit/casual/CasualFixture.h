#pragma once
// Fixture of the consumables tests: an engine over a temporary assets folder with a "coins"
// consumable asset, an in-memory preference store, a 1080 x 1920 screen and a scene made of a
// pixel-sized canvas, a coin bar (icon and number), a holder with one pooled icon unit, an
// out-of-units group and a ConsumablesManager.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kit/casual/ConsumablesManager.h"
#include "kit/casual/KitCasualTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/TestEngine.h"

namespace nw::test {

class CasualFixture : public ::testing::Test {
protected:
    CasualFixture() : prefs(PrefsStore::Open(":memory:")) {
        Screen::SetSize(1080, 1920);
        RegisterKitCasualTypes();
        ConsumablesManager::ResetForTesting();
        Prefs::SetCurrent(prefs.get());
        WriteCoins(R"("StartingValue": 100)");
    }
    ~CasualFixture() override {
        ConsumablesManager::ResetForTesting();
        Prefs::SetCurrent(nullptr);
    }

    // Writes the "coins" consumable asset with extra fields (JSON members).
    void WriteCoins(const std::string& fields) {
        engine.GetAssets().Write("resources/consumables/Coins.json",
                                 R"({"type": "ConsumableData", "ID": "coins", )" + fields + "}");
    }
    // Loads the scene; consumableFields are extra members of the coins record, whose data is
    // the asset at dataAsset.
    void LoadUi(const std::string& consumableFields = "",
                const std::string& dataAsset = "consumables/Coins") {
        engine.LoadScene(R"({"entities": [
          {"name": "UI", "components": [
             {"type": "Canvas", "scaleMode": "ConstantPixelSize"}, {"type": "UIRect"}],
           "children": [
             {"name": "CoinBar", "components": [
                {"type": "UIRect", "anchoredPosition": [300, 800]},
                {"type": "ConsumableBar", "amountTXT": {"ref": "UI/CoinBar/Amount"},
                 "iconRT": {"ref": "UI/CoinBar/Icon"}}],
              "children": [
                {"name": "Icon", "components": [
                   {"type": "UIRect", "sizeDelta": [80, 80]}, {"type": "Image"}]},
                {"name": "Amount", "components": [
                   {"type": "UIRect", "anchoredPosition": [120, 0]},
                   {"type": "Text", "color": [1, 1, 1, 1]}]}]},
             {"name": "Units", "components": [{"type": "UIRect"}],
              "children": [
                {"name": "Unit", "components": [
                   {"type": "UIRect", "sizeDelta": [60, 60]}, {"type": "Image"}]}]},
             {"name": "OutOfCoins", "components": [
                {"type": "UIRect"}, {"type": "Image"},
                {"type": "UIElement", "startVisible": false}]},
             {"name": "OutOfUnits", "components": [
                {"type": "UIRect"}, {"type": "UIElementGroup",
                 "elements": [{"ref": "UI/OutOfCoins"}]}]}]},
          {"name": "Managers", "components": [
             {"type": "ConsumablesManager",
              "defaultOutOfUnitsUIEG": {"ref": "UI/OutOfUnits"},
              "consumables": [
                {"Data": {"asset": ")" +
                         dataAsset + R"("}, "Bar": {"ref": "UI/CoinBar"},
                 "AnimationUnitsPool": {"pool": [{"ref": "UI/Units/Unit"}],
                                        "poolHolder": {"ref": "UI/Units"}})" +
                         consumableFields + R"(}]}]}]})");
    }

    static ConsumablesManager& Manager() { return *ConsumablesManager::Instance; }
    static Consumable& Coins() { return *Manager().GetConsumable("coins"); }
    static ConsumableBar& Bar() { return *Coins().Bar; }
    static std::string BarText() { return Bar().AmountTXT()->GetText(); }
    static ConsumableIncreaseAnimation& Animation() {
        return Coins().UnitsAnimator.increaseAnimation;
    }
    static int TakenUnits() {
        return static_cast<int>(Coins().AnimationUnitsPool.GetTakenUnits().size());
    }
    static Vector3 IconPosition() { return Bar().IconRect()->GetTransform().GetPosition(); }
    static float IconScale() { return Bar().IconRect()->GetTransform().GetLocalScale().x; }

    // Runs frames until done() holds (at most maxSeconds) and returns the game seconds taken.
    double SecondsUntil(const std::function<bool()>& done, double maxSeconds = 10) {
        const double start = Time::GetTimeExact();
        while (!done() && Time::GetTimeExact() - start < maxSeconds) engine.RunFrames(1);
        return Time::GetTimeExact() - start;
    }

    std::unique_ptr<PrefsStore> prefs;
    TestEngine engine;
};

}  // namespace nw::test
