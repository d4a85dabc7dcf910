#include "kit/audio/SFXMuteFollower.h"

#include "kit/audio/SFXPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"

namespace nw {

void SFXMuteFollower::OnEnable() {
    // A disabled player has no mute state; its sources are left as level data set them.
    if (SFXPlayer::IsInitialized()) Apply(SFXPlayer::IsMuted());
    token_ = SFXPlayer::OnMuteChanged.AddListener(this, [this](bool muted) { Apply(muted); });
}

void SFXMuteFollower::OnDisable() {
    SFXPlayer::OnMuteChanged.RemoveListener(token_);
    token_ = {};
}

void SFXMuteFollower::Apply(bool muted) {
    for (AudioSource* source : GetEntity().GetComponents<AudioSource>()) source->SetMute(muted);
}

}  // namespace nw
