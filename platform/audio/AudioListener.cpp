/*
 * Adds the component to the audio subsystem's listeners on enable and removes it on disable, if a
 * subsystem exists.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSubsystem.h"

namespace nw {

void AudioListener::OnEnable() {
    if (AudioSubsystem* audio = AudioSubsystem::Get()) audio->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSubsystem* audio = AudioSubsystem::Get()) audio->RemoveListener(*this);
}

}  // namespace nw
