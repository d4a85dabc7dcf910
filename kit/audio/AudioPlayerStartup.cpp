/*
 * Gives the pool a callback that prepares its sources, then restores the mute state through the
 * player's own setter.
 */
#include "kit/audio/AudioPlayerStartup.h"

#include "kit/audio/VelnoAudioSource.h"
#include "platform/prefs/Prefs.h"

namespace nw {

void StartAudioPlayer(VelnoAudioSourcePool& pool, const std::string& holderName,
                      const char* mutedKey, bool mutedByDefault, const AudioPlayerHooks& hooks) {
    // The hooks are captured by value, so the callback stays valid after this function returns.
    pool.SetUp(holderName, [hooks](VelnoAudioSource& source) {
        source.SetIsMuted(hooks.isMuted());
        hooks.listenTo(source);
    });

    if (Prefs::HasKey(mutedKey)) {
        hooks.setIsMuted(Prefs::GetInt(mutedKey) == 1);
    } else {
        hooks.setIsMuted(mutedByDefault);
    }
}

}  // namespace nw
