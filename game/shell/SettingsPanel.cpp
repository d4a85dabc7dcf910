/*
 * Shows switches that flip the mute flags of the music and sound-effect players. The players own
 * that state and the panel keeps no copy: Refresh reads it back into the labels after each toggle
 * and before each opening. The toggles go through ReportMute, which does nothing when there is no
 * reporter.
 */
#include "game/shell/SettingsPanel.h"

#include "game/services/AnalyticsReporter.h"
#include "kit/audio/MusicPlayer.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/core/Entity.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace nw {

namespace {

void ReportMute(const char* setting, bool muted) {
    AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get();
    if (!reporter) return;
    if (muted) {
        reporter->OnSettingMuted(setting);
    } else {
        reporter->OnSettingUnMuted(setting);
    }
}

}  // namespace

void SettingsPanel::Awake() {
    if (panel) panel->SetActive(false);
}

void SettingsPanel::OnEnable() {
    clicks_.Add(musicButton.Get(), *this, [this] { ToggleMusic(); });
    clicks_.Add(soundButton.Get(), *this, [this] { ToggleSound(); });
    clicks_.Add(closeButton.Get(), *this, [this] { Close(); });
}

void SettingsPanel::OnDisable() {
    clicks_.Clear();
}

bool SettingsPanel::IsOpen() const {
    return panel && panel->IsActiveSelf();
}

void SettingsPanel::Open() {
    if (!panel || IsOpen()) return;
    // Refreshing before the panel shows picks up mute changes made elsewhere while it was closed.
    Refresh();
    panel->SetActive(true);
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get())
        reporter->OnMenuOpened("settings");
}

void SettingsPanel::Close() {
    // PauseMenu::Resume calls Close without checking whether the panel is open; this guard keeps
    // that from sending a closed event.
    if (!IsOpen()) return;
    panel->SetActive(false);
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get())
        reporter->OnMenuClosed("settings");
}

void SettingsPanel::ToggleMusic() {
    // Holds the new state, not the old one, so the player and the report get the same value.
    const bool muted = !MusicPlayer::IsMuted();
    MusicPlayer::SetIsMuted(muted);
    ReportMute(MusicSetting, muted);
    Refresh();
}

void SettingsPanel::ToggleSound() {
    const bool muted = !SFXPlayer::IsMuted();
    SFXPlayer::SetIsMuted(muted);
    ReportMute(SoundSetting, muted);
    Refresh();
}

void SettingsPanel::Refresh() {
    if (musicLabel) musicLabel->SetText(MusicPlayer::IsMuted() ? "Music: Off" : "Music: On");
    if (soundLabel) soundLabel->SetText(SFXPlayer::IsMuted() ? "Sound: Off" : "Sound: On");
}

}  // namespace nw
