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

namespace {

void Listen(Ref<Button>& button, ListenerToken& token, Component* owner,
            std::function<void()> action) {
    if (button) token = button->OnClick.AddListener(owner, std::move(action));
}

void Unlisten(Ref<Button>& button, ListenerToken& token) {
    if (button) button->OnClick.RemoveListener(token);
    token = {};
}

}  // namespace

void PauseMenu::Awake() {
    if (panel) panel->SetActive(false);
    if (quitButton) quitButton->GetEntity().SetActive(Application::CanQuit());
}

void PauseMenu::OnEnable() {
    Listen(pauseButton, pauseToken_, this, [this] { Pause(); });
    Listen(resumeButton, resumeToken_, this, [this] { Resume(); });
    Listen(restartButton, restartToken_, this, [this] { Restart(); });
    Listen(levelsButton, levelsToken_, this, [this] {
        if (levelSelect) levelSelect->Open();
    });
    Listen(settingsButton, settingsToken_, this, [this] {
        if (settings) settings->Open();
    });
    Listen(quitButton, quitToken_, this, [this] { Quit(); });
}

void PauseMenu::OnDisable() {
    Unlisten(pauseButton, pauseToken_);
    Unlisten(resumeButton, resumeToken_);
    Unlisten(restartButton, restartToken_);
    Unlisten(levelsButton, levelsToken_);
    Unlisten(settingsButton, settingsToken_);
    Unlisten(quitButton, quitToken_);
}

void PauseMenu::OnDestroy() {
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
    if (panel) panel->SetActive(false);
    ProgressManager::ReplayCurrentLevel();
}

void PauseMenu::Quit() {
    if (Application::CanQuit()) Application::RequestQuit();
}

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
