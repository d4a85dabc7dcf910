#include "game/guards/LevelMusic.h"

#include "game/guards/LevelAlarm.h"
#include "kit/audio/MusicPlayer.h"
#include "kit/core/ProgressManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace nw {

void LevelMusic::Start() {
    SceneManager::GetSceneLoaded().AddListener(
        this, [this](Scene*, LoadSceneMode) { alarmLookedUp_ = false; });
    ProgressManager::OnLevelCompleted.AddListener(this, [this] { PlayStinger(winStinger.Get()); });
    ProgressManager::OnLevelFailed.AddListener(this, [this] { PlayStinger(loseStinger.Get()); });
}

LevelAlarm* LevelMusic::FindAlarm() {
    if (!alarmLookedUp_) {
        alarmLookedUp_ = true;
        alarm_ = SceneManager::GetActiveScene().FindComponent<LevelAlarm>();
    }
    return alarm_.Get();
}

void LevelMusic::Update() {
    // Without a music player every call would only log that it is not enabled.
    if (!MusicPlayer::IsInitialized()) return;
    const LevelAlarm* alarm = FindAlarm();
    const bool alarmSounds = alarm && alarm->IsActiveAndEnabled() && alarm->IsFlashing();
    AudioClip* wanted = alarmSounds && alarmTrack ? alarmTrack.Get() : calmTrack.Get();
    if (!wanted) return;
    if (wanted == current_.Get() && MusicPlayer::IsPlayingMain(trackId_)) return;
    // The first track starts at once; a change crossfades, the two overlapping.
    const float fade = current_ ? crossfadeDuration : 0;
    trackId_ = MusicPlayer::Play(wanted, musicVolume, fade, fade, false, true);
    current_ = wanted;
}

void LevelMusic::PlayStinger(AudioClip* stinger) {
    if (!stinger || !MusicPlayer::IsInitialized()) return;
    // The main track fades down under it and back up when it has played.
    MusicPlayer::PlayOverlay(stinger, stingerVolume, 0, 0.2f, false, false);
}

}  // namespace nw
