#include "kit/audio/SFXMuteFollower.h"

#include "kit/audio/SFXPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"

namespace nw {

void SFXMuteFollower::OnEnable() {
    // A disabled player has no mute state; its sources are left as level data set them.
    if (SFXPlayer::IsInitialized()) Apply(SFXPlayer::IsMuted());
    connection_ = SFXPlayer::OnMuteChanged.Connect(this, [this](bool muted) { Apply(muted); });
}

void SFXMuteFollower::OnDisable() {
    connection_.Disconnect();
}

void SFXMuteFollower::Apply(bool muted) {
    for (AudioSource* source : GetEntity().GetComponents<AudioSource>()) source->SetMute(muted);
}

}  // namespace nw
