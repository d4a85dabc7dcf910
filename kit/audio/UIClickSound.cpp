/*
 * Plays clip at volume for each click request received while enabled, skipping it without a clip
 * or an initialised SFXPlayer.
 */
#include "kit/audio/UIClickSound.h"

#include "kit/audio/SFXPlayer.h"
#include "platform/ui/UISoundManager.h"

namespace nw {

void UIClickSound::OnEnable() {
    connection_ = UISoundManager::GetClickRequested().Connect(this, [this] {
        if (clip && SFXPlayer::IsInitialized()) SFXPlayer::Play(clip.Get(), volume);
    });
}

void UIClickSound::OnDisable() {
    connection_.Disconnect();
}

}  // namespace nw
