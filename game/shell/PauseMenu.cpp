/*
 * Turns button clicks and the back key into pausing, resuming, restarting and quitting, and opens
 * the level select and the settings. Whether the menu is paused is read from the panel's active
 * flag, while time is stopped by a PlayPause hold under this component's address, so Pause and
 * Resume must change both together. Update handles the back key first, so the pause button's
 * visibility reflects the result in the same frame.
 */
#include "game/shell/PauseMenu.h"

#include "game/level/LevelManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/shell/LevelSelect.h"
#include "game/shell/PlayPause.h"
#include "game/shell/SettingsPanel.h"
#include "game/shell/TitleOverlay.h"
#include "kit/core/ProgressManager.h"
#include "platform/core/Application.h"
#include "platform/core/Entity.h"
#include "platform/ui/Button.h"

namespace nw {

void PauseMenu::Awake() {
    if (panel) panel->SetActive(false);
    if (quitButton) quitButton->GetEntity().SetActive(Application::CanQuit());
}

void PauseMenu::OnEnable() {
    clicks_.Add(pauseButton.Get(), *this, [this] { Pause(); });
    clicks_.Add(resumeButton.Get(), *this, [this] { Resume(); });
    clicks_.Add(restartButton.Get(), *this, [this] { Restart(); });
    clicks_.Add(levelsButton.Get(), *this, [this] {
        if (levelSelect) levelSelect->Open();
    });
    clicks_.Add(settingsButton.Get(), *this, [this] {
        if (settings) settings->Open();
    });
    clicks_.Add(quitButton.Get(), *this, [this] { Quit(); });
}

void PauseMenu::OnDisable() {
    clicks_.Clear();
}

void PauseMenu::OnDestroy() {
    // The holder list outlives this component, so being destroyed while paused would otherwise
    // leave the time scale at 0.
    PlayPause::Release(this);
}

bool PauseMenu::IsLevelInPlay() const {
    LevelManager* manager = LevelManager::Instance.Get();
    return manager && manager->IsLevelActive() && !(title && title->IsShowing());
}

bool PauseMenu::IsPaused() const {
    return panel && panel->IsActiveSelf();
}

void PauseMenu::Pause() {
    if (!panel || IsPaused() || !IsLevelInPlay()) return;
    panel->SetActive(true);
    PlayPause::Hold(this);
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get())
        reporter->OnMenuOpened("pause");
}

void PauseMenu::Resume() {
    // The sub-panels close before the paused check, so they close even when the pause panel is not
    // up.
    if (settings) settings->Close();
    if (levelSelect) levelSelect->Close();
    if (!IsPaused()) return;
    panel->SetActive(false);
    PlayPause::Release(this);
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get())
        reporter->OnMenuClosed("pause");
}

void PauseMenu::Restart() {
    // The scene transition runs on game time, so play must run again first.
    PlayPause::Reset();
    // Hidden directly instead of through Resume, so a restart sends no closed event for the pause
    // menu.
    if (panel) panel->SetActive(false);
    ProgressManager::ReplayCurrentLevel();
}

void PauseMenu::Quit() {
    if (Application::CanQuit()) Application::RequestQuit();
}

// Each press handles one layer: with the settings open over the pause panel, the first press
// closes the settings and the second resumes play.
void PauseMenu::Back() {
    if (settings && settings->IsOpen()) {
        settings->Close();
    } else if (levelSelect && levelSelect->IsOpen()) {
        levelSelect->Close();
    } else if (title && title->IsShowing()) {
        Quit();
    } else if (IsPaused()) {
        Resume();
    } else {
        Pause();
    }
}

void PauseMenu::Update() {
    if (Application::IsBackPressed()) Back();
    if (pauseButton) {
        Entity& button = pauseButton->GetEntity();
        const bool show = IsLevelInPlay() && !IsPaused();
        if (button.IsActiveSelf() != show) button.SetActive(show);
    }
}

}  // namespace nw
