/*
 * Routes UI sound requests through process-wide state: two events and one replaceable player
 * function, each a function-local static created on first use.
 */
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

namespace {
std::function<void(AudioClip*, float)>& Player() {
    static std::function<void(AudioClip*, float)> player;
    return player;
}
}  // namespace

void UISoundManager::SetPlayer(std::function<void(AudioClip*, float)> player) {
    Player() = std::move(player);
}

void UISoundManager::PlaySound(AudioClip* clip, float volume) {
    if (!clip) return;
    // Listeners run before the player is looked up, so one that calls SetPlayer already decides
    // who plays this very clip.
    GetSoundRequested().Invoke(clip, volume);
    if (Player()) {
        Player()(clip, volume);
    } else if (AudioSubsystem* audio = AudioSubsystem::Get()) {
        audio->PlayFlat(clip, volume);
    }
}

UISoundEvent& UISoundManager::GetSoundRequested() {
    static UISoundEvent event;
    return event;
}

}  // namespace nw
