#pragma once
// Plays the UI's click sound (asked for by buttons through UISoundManager::PlayClick) through
// the sound-effects player, so that the sound-effects mute silences it too. One lives in the
// kept managers group.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class UIClickSound : public Component {
public:
    // The click.
    Ref<AudioClip> clip;
    float volume = 0.5f;

    // Listens to click requests while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    EventConnection connection_;
};

}  // namespace nw
