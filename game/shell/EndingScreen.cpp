/*
 * Two progression events lead to OnCompleted, which opens the ending panel only on the last level
 * scene. OnEnable and OnDisable pair the event and click connections; Show fills in the texts
 * before activating the panel, and Continue closes it and hands over to ProgressManager. The
 * panel's active flag is the only record here of whether the ending shows.
 */
#include "game/shell/EndingScreen.h"

#include <cmath>
#include <string>

#include "game/services/AnalyticsReporter.h"
#include "kit/casual/ConsumablesManager.h"
#include "kit/core/ProgressManager.h"
#include "platform/core/Entity.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace nw {

bool EndingScreen::IsLastLevelScene() {
    const ProgressManagerSettings* s = ProgressManager::settings.Get();
    if (!s || ProgressManager::totalLevelsCount <= 0) return false;
    // Build indices count on from level 1's: with level 1 at index 2 and 10 levels, the last one
    // is 2 + 10 - 1 = 11.
    return ProgressManager::curLevelIndexBuild ==
           s->Level1IndexInBuild + ProgressManager::totalLevelsCount - 1;
}

int EndingScreen::GetCoinsEarned() {
    ConsumablesManager* wallet = ConsumablesManager::Instance.Get();
    if (!wallet) return 0;
    return static_cast<int>(std::lround(wallet->GetConsumableUnits("coins")));
}

void EndingScreen::Awake() {
    if (panel) panel->SetActive(false);
}

void EndingScreen::OnEnable() {
    completedConnection_ =
        ProgressManager::OnLevelCompleted.Connect(this, [this] { OnCompleted(); });
    gameCompletedConnection_ =
        ProgressManager::OnGameCompleted.Connect(this, [this] { OnCompleted(); });
    clicks_.Add(continueButton.Get(), *this, [this] { Continue(); });
}

void EndingScreen::OnDisable() {
    completedConnection_.Disconnect();
    gameCompletedConnection_.Disconnect();
    clicks_.Clear();
}

void EndingScreen::OnCompleted() {
    if (IsLastLevelScene()) Show();
}

bool EndingScreen::IsShowing() const {
    return panel && panel->IsActiveSelf();
}

void EndingScreen::Show() {
    // If both events arrive for one win, the second finds the panel active and returns, so the
    // menu is reported as opened once.
    if (!panel || IsShowing()) return;
    RefreshCoins();
    const ProgressManagerSettings* s = ProgressManager::settings.Get();
    const bool loops = s && s->LoopLevels;
    if (continueLabel) continueLabel->SetText(loops ? "Play on" : "Play again");
    panel->SetActive(true);
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get())
        reporter->OnMenuOpened("ending");
}

void EndingScreen::RefreshCoins() {
    if (!coinsText) return;
    const std::string text = "Coins earned: " + std::to_string(GetCoinsEarned());
    // Update comes here each frame while the ending shows, so the label is written only when its
    // text differs.
    if (coinsText->GetText() != text) coinsText->SetText(text);
}

void EndingScreen::Update() {
    // The last win's reward may reach the wallet after the ending opened.
    if (IsShowing()) RefreshCoins();
}

void EndingScreen::Continue() {
    if (!IsShowing()) return;
    panel->SetActive(false);
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get())
        reporter->OnMenuClosed("ending");
    const ProgressManagerSettings* s = ProgressManager::settings.Get();
    // Missing settings count as not looping, as they do in Show, so the action agrees with the
    // label.
    if (s && s->LoopLevels) {
        ProgressManager::LoadNextLevel();
    } else {
        ProgressManager::ReplayCurrentLevel();
    }
}

}  // namespace nw
