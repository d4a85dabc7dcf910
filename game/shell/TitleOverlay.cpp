#include "game/shell/TitleOverlay.h"

#include "game/shell/LevelSelect.h"
#include "game/shell/PlayPause.h"
#include "game/shell/SettingsPanel.h"
#include "platform/core/Entity.h"
#include "platform/ui/Button.h"

namespace nw {

namespace {
bool g_showAtStart = false;
}

void TitleOverlay::SetShowAtStart(bool show) {
    g_showAtStart = show;
}

bool TitleOverlay::IsShownAtStart() {
    return g_showAtStart;
}

void TitleOverlay::Awake() {
    const bool show = g_showAtStart;
    // The title belongs to the start of the run; later levels start at once.
    g_showAtStart = false;
    if (panel) panel->SetActive(show);
    if (show) PlayPause::Hold(this);
}

void TitleOverlay::OnEnable() {
    if (playButton) playToken_ = playButton->OnClick.AddListener(this, [this] { Play(); });
    if (levelsButton) {
        levelsToken_ = levelsButton->OnClick.AddListener(this, [this] {
            if (levelSelect) levelSelect->Open();
        });
    }
    if (settingsButton) {
        settingsToken_ = settingsButton->OnClick.AddListener(this, [this] {
            if (settings) settings->Open();
        });
    }
}

void TitleOverlay::OnDisable() {
    if (playButton) playButton->OnClick.RemoveListener(playToken_);
    if (levelsButton) levelsButton->OnClick.RemoveListener(levelsToken_);
    if (settingsButton) settingsButton->OnClick.RemoveListener(settingsToken_);
    playToken_ = levelsToken_ = settingsToken_ = {};
}

void TitleOverlay::OnDestroy() {
    PlayPause::Release(this);
}

bool TitleOverlay::IsShowing() const {
    return panel && panel->IsActiveSelf();
}

void TitleOverlay::Play() {
    if (panel) panel->SetActive(false);
    PlayPause::Release(this);
}

}  // namespace nw
