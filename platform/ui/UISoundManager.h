#pragma once
// The UI's sound hook: UI code asks for its sounds here. The click sound is left to whoever
// listens; a clip asked for with PlaySound is played on the engine's audio at once.

#include <functional>

#include "platform/core/GameEvent.h"

namespace nw {

class AudioClip;

// Raised for a requested UI sound: the clip and the volume it is asked at.
using UISoundEvent = GameEventT<AudioClip*, float>;

class UISoundManager {
public:
    // Asks for the click sound: raises GetClickRequested().
    static void PlayClick();
    // Raised by PlayClick; listeners with an owner are dropped once the owner is gone.
    static GameEvent& GetClickRequested();
    // Asks for clip to be played once at volume (0..1), not spatial: raises
    // GetSoundRequested() and plays it through the running engine's audio, when there is
    // one. A null clip is ignored.
    static void PlaySound(AudioClip* clip, float volume);
    // Raised by PlaySound before the clip starts.
    static UISoundEvent& GetSoundRequested();
    // Plays the sounds asked for with PlaySound instead of the engine's audio (the kit's
    // sound-effects player sets one, so that its mute reaches UI sounds); empty goes back to
    // the engine's audio.
    static void SetPlayer(std::function<void(AudioClip*, float)> player);
};

}  // namespace nw
