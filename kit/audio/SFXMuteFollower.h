#pragma once
// Keeps the plain audio sources of its entity (a siren, an engine: sources that level data
// sets up itself instead of playing through SFXPlayer) muted exactly while the sound effects
// are, from the moment it is enabled and through every later change of the SFX mute state.

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"

namespace nw {

class SFXMuteFollower : public Component {
public:
    // Applies the current SFX mute state and follows its changes while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(bool muted);

    EventConnection connection_;
};

}  // namespace nw
