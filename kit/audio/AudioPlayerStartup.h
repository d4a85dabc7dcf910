#pragma once
// The start-up both static audio players share: their pooled sources and their stored mute
// state.

#include <string>

#include "kit/audio/VelnoAudioSourcePool.h"

namespace nw {

// What a player hands to the shared start-up: its mute state and its source listener.
struct AudioPlayerHooks {
    bool (*isMuted)();
    void (*setIsMuted)(bool);
    void (*listenTo)(VelnoAudioSource&);
};

// Sets up pool under a persistent holder named holderName, every source taking the player's
// mute state and listener, then restores the mute state stored under mutedKey (or
// mutedByDefault when nothing is stored).
void StartAudioPlayer(VelnoAudioSourcePool& pool, const std::string& holderName,
                      const char* mutedKey, bool mutedByDefault, const AudioPlayerHooks& hooks);

}  // namespace nw
