/*
 * Runs audio once per frame. OnEndOfFrame drops references that have gone null, gives the
 * listener's pose to the device, lets the sources sync, advances the device by the frame's game
 * time and then lets the sources react to the result. AddSource and AddListener fill the two
 * lists, and the order of the listener list decides who is heard. PlayFlat works without a source
 * and leaves its voice in flatVoices_ for a later frame end to free.
 */
#include "platform/audio/AudioSubsystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nw {

AudioSubsystem::AudioSubsystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    if (!device_) device_ = std::make_unique<HeadlessAudioDevice>();
}

AudioSubsystem::~AudioSubsystem() = default;

AudioSubsystem* AudioSubsystem::Get() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetSubsystem<AudioSubsystem>() : nullptr;
}

// The first active and enabled entry wins, so of two enabled listeners the one added earlier is
// heard.
AudioListener* AudioSubsystem::GetListener() const {
    for (const Ref<AudioListener>& listener : listeners_) {
        if (listener && listener->IsActiveAndEnabled()) return listener.Get();
    }
    return nullptr;
}

void AudioSubsystem::AddSource(AudioSource& source) {
    Ref<AudioSource> ref(&source);
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioSubsystem::AddListener(AudioListener& listener) {
    Ref<AudioListener> ref(&listener);
    if (std::find(listeners_.begin(), listeners_.end(), ref) != listeners_.end()) return;
    // Checked before the push, so the new listener cannot be found as its own rival. The warning
    // does not reject it: it queues behind the current one and can take over once that one is
    // disabled or removed.
    if (AudioListener* current = GetListener()) {
        Log::Warning("AudioListener on \"" + listener.GetEntity().GetPath() +
                         "\": another listener is already active (on \"" +
                         current->GetEntity().GetPath() + "\"); keep exactly one",
                     &listener);
    }
    listeners_.push_back(ref);
}

void AudioSubsystem::RemoveListener(AudioListener& listener) {
    std::erase(listeners_, Ref<AudioListener>(&listener));
}

bool AudioSubsystem::PlayFlat(const AudioClip* clip, float volume) {
    if (!clip || !clip->GetData()) return false;
    const AudioVoiceHandle voice = device_->CreateVoice(clip->GetData());
    if (!device_->IsValid(voice)) return false;
    // 1.5 becomes 1 and -0.2 becomes 0, while NaN or infinity plays at full volume.
    device_->SetVolume(voice, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
    device_->Play(voice);
    flatVoices_.push_back(voice);
    return true;
}

void AudioSubsystem::OnEndOfFrame() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    if (AudioListener* listener = GetListener()) {
        const Transform& t = listener->GetTransform();
        device_->SetListener(t.GetPosition(), t.GetRotation());
    }
    // Indices rather than iterators: OnPlay listeners may wake new sources mid-loop.
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        // A copy, not a reference: a source added during the call may reallocate the vector.
        Ref<AudioSource> source = sources_[i];
        if (source) source->SyncBeforeMix(*device_);
    }
    float dt = Time::GetDeltaTime();
    // Sits between the two loops so that what the sources set counts for this step, and they then
    // see the voices as the step left them.
    device_->Update(dt);
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        Ref<AudioSource> source = sources_[i];
        if (source) source->AdvanceAfterMix(*device_, dt);
    }
    // Runs after Update, so a one-shot that ends in this frame is also freed in it.
    std::erase_if(flatVoices_, [this](AudioVoiceHandle voice) {
        if (device_->IsPlaying(voice)) return false;
        device_->DestroyVoice(voice);
        return true;
    });
}

}  // namespace nw
