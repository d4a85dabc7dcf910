#include "platform/ui/UISoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSubsystem.h"

namespace nw {

void UISoundManager::PlayClick() {
    GetClickRequested().Invoke();
}

GameEvent& UISoundManager::GetClickRequested() {
    static GameEvent event;
    return event;
}

void UISoundManager::PlaySound(AudioClip* clip, float volume) {
    if (!clip) return;
    GetSoundRequested().Invoke(clip, volume);
    if (AudioSubsystem* audio = AudioSubsystem::Get()) audio->PlayFlat(clip, volume);
}

UISoundEvent& UISoundManager::GetSoundRequested() {
    static UISoundEvent event;
    return event;
}

}  // namespace nw
