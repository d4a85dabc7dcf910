#include "kit/audio/UIClickSound.h"

#include "kit/audio/SFXPlayer.h"
#include "platform/ui/UISoundManager.h"

namespace nw {

void UIClickSound::OnEnable() {
    token_ = UISoundManager::GetClickRequested().AddListener(this, [this] {
        if (clip && SFXPlayer::IsInitialized()) SFXPlayer::Play(clip.Get(), volume);
    });
}

void UIClickSound::OnDisable() {
    UISoundManager::GetClickRequested().RemoveListener(token_);
    token_ = {};
}

}  // namespace nw
