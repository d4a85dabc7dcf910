/*
 * Keeps play held behind a title panel until the play button is tapped. The request to show it
 * lives in a file-level flag, not in the component, so it can be set before any overlay exists;
 * Awake consumes it.
 */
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
    // Copied before the flag is cleared, because both the panel and the hold below depend on it.
    const bool show = g_showAtStart;
    // The title belongs to the start of the run; later levels start at once.
    g_showAtStart = false;
    if (panel) panel->SetActive(show);
    if (show) PlayPause::Hold(this);
}

void TitleOverlay::OnEnable() {
    clicks_.Add(playButton.Get(), *this, [this] { Play(); });
    clicks_.Add(levelsButton.Get(), *this, [this] {
        if (levelSelect) levelSelect->Open();
    });
    clicks_.Add(settingsButton.Get(), *this, [this] {
        if (settings) settings->Open();
    });
}

void TitleOverlay::OnDisable() {
    clicks_.Clear();
}

void TitleOverlay::OnDestroy() {
    // Covers an overlay destroyed while still up; after Play this does nothing.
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
