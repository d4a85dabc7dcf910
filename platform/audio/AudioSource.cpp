/*
 * Turns a component's settings and play calls into commands on audio device voices. The clip has
 * one voice, created when first needed and kept across stops, while each one-shot gets its own,
 * freed once it ends. Setters store the value first and then push it to the live voices, so a
 * voice made later starts from the stored fields. A delayed start is a countdown in game time, not
 * a device feature. Each frame needs SyncBeforeMix, the device's update and AdvanceAfterMix, in
 * that order.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"

namespace nw {

namespace {

// Looked up afresh on each call instead of cached, so a source never holds a device pointer after
// the subsystem is gone.
AudioDevice* FindDevice() {
    AudioSubsystem* audio = AudioSubsystem::Get();
    return audio ? &audio->GetDevice() : nullptr;
}

// Formats a value for messages: 0.500000 becomes "0.5", and 2.000000 becomes "2." and then "2".
// Text without a point, such as "inf" or "nan", is left alone.
std::string Number(float value) {
    std::string text = std::to_string(value);
    // std::to_string writes six decimals; trailing zeros only make messages harder to read.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

AudioSource::~AudioSource() {
    ReleaseVoices();
}

std::string AudioSource::Describe() const {
    return "AudioSource on \"" + GetEntity().GetPath() + "\"";
}

// Out-of-range numbers go to the nearest limit (volume 1.5 becomes 1), but non-finite ones take
// the field's default, because clamping a NaN would return NaN.
void AudioSource::ValidateFields() {
    if (!std::isfinite(volume_) || volume_ < 0.0f || volume_ > 1.0f) {
        float fixed = std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 1.0f;
        Log::Warning(
            Describe() + ": volume " + Number(volume_) + " is outside 0..1; using " + Number(fixed),
            this);
        volume_ = fixed;
    }
    if (!std::isfinite(pitch_) || pitch_ <= 0.0f) {
        Log::Warning(Describe() + ": pitch " + Number(pitch_) + " must be above 0; using 1", this);
        pitch_ = 1.0f;
    }
    if (!std::isfinite(spatialBlend_) || spatialBlend_ < 0.0f || spatialBlend_ > 1.0f) {
        float fixed = std::isfinite(spatialBlend_) ? std::clamp(spatialBlend_, 0.0f, 1.0f) : 0.0f;
        Log::Warning(Describe() + ": spatialBlend " + Number(spatialBlend_) +
                         " is outside 0..1; using " + Number(fixed),
                     this);
        spatialBlend_ = fixed;
    }
    // The two distances are replaced as a pair even if only one is bad: 10 and 5 become 1 and 500.
    if (!std::isfinite(minDistance_) || !std::isfinite(maxDistance_) || minDistance_ <= 0.0f ||
        minDistance_ > maxDistance_) {
        Log::Warning(Describe() + ": minDistance " + Number(minDistance_) + " and maxDistance " +
                         Number(maxDistance_) +
                         " need 0 < minDistance <= maxDistance; using 1 and 500",
                     this);
        minDistance_ = 1.0f;
        maxDistance_ = 500.0f;
    }
}

// Callers dereference FindDevice() unchecked once this returns true, so the device test must stay
// here. A source being destroyed is refused without a warning.
bool AudioSource::CanPlay(const char* what) const {
    if (IsDestroying()) return false;
    if (!IsActiveAndEnabled()) {
        Log::Warning(Describe() + ": cannot " + what +
                         " while the source is disabled or its entity inactive",
                     this);
        return false;
    }
    if (!FindDevice()) {
        Log::Warning(Describe() + ": cannot " + what + ": no audio subsystem is installed", this);
        return false;
    }
    return true;
}

// Covers only what the clip's voice and one-shots share. Looping is left to EnsureVoice, since a
// one-shot that looped would never end and never be freed.
void AudioSource::ApplySettings(AudioDevice& device, AudioVoiceHandle voice,
                                float volumeScale) const {
    device.SetVolume(voice, volume_ * volumeScale);
    device.SetPitch(voice, pitch_);
    device.SetMute(voice, mute_);
    device.SetSpatial(voice, IsSpatial());
    device.SetDistanceRange(voice, minDistance_, maxDistance_);
    device.SetPosition(voice, GetTransform().GetPosition());
}

bool AudioSource::EnsureVoice(AudioDevice& device) {
    AudioClip* clip = clip_.Get();
    if (!clip || !clip->GetData()) return false;
    // A voice already playing this data is kept, with its position and paused state. Comparing the
    // data, not the clip object, also replaces the voice when the clip's data has changed.
    if (device.IsValid(voice_) && device.GetClip(voice_) == clip->GetData()) return true;
    device.DestroyVoice(voice_);
    voice_ = device.CreateVoice(clip->GetData());
    if (!voice_.IsSet()) {
        Log::Warning(Describe() + ": the audio device has no voice left for clip \"" +
                         clip->GetName() + "\"",
                     this);
        return false;
    }
    ApplySettings(device, voice_, 1.0f);
    device.SetLoop(voice_, loop_);
    return true;
}

void AudioSource::NotifyPlay(AudioClip* clip) {
    if (AudioSubsystem* audio = AudioSubsystem::Get()) audio->GetOnPlay().Invoke(this, clip);
}

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the same clip again leaves it playing. A reference to a destroyed clip doesn't take
    // this exit, so clearing it still frees the voice. One-shots carry on either way.
    if (clip_.Get() == clip && !clip_.IsDestroyed()) return;
    if (AudioDevice* device = FindDevice()) device->DestroyVoice(voice_);
    voice_ = {};
    delayRemaining_ = -1.0f;
    delayHeld_ = false;
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice* device = FindDevice();
    if (!device) return;
    device->SetVolume(voice_, volume_);
    // Each one-shot keeps its own scale, so the product is recomputed from the stored factors:
    // scale 0.5 at volume 0.8 gives 0.4, and 0.1 once the volume drops to 0.2.
    for (const OneShot& shot : oneShots_) device->SetVolume(shot.voice, volume_ * shot.volumeScale);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.0f) {
        Log::Warning(Describe() + ": pitch " + Number(pitch) + " must be above 0; ignored", this);
        return;
    }
    pitch_ = pitch;
    AudioDevice* device = FindDevice();
    if (!device) return;
    device->SetPitch(voice_, pitch_);
    for (const OneShot& shot : oneShots_) device->SetPitch(shot.voice, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioDevice* device = FindDevice()) device->SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    AudioDevice* device = FindDevice();
    if (!device) return;
    device->SetMute(voice_, mute_);
    for (const OneShot& shot : oneShots_) device->SetMute(shot.voice, mute_);
}

void AudioSource::SetSpatialBlend(float blend) {
    if (!std::isfinite(blend)) return;
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    AudioDevice* device = FindDevice();
    if (!device) return;
    device->SetSpatial(voice_, IsSpatial());
    for (const OneShot& shot : oneShots_) device->SetSpatial(shot.voice, IsSpatial());
}

void AudioSource::SetDistanceRange(float minDistance, float maxDistance) {
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance <= 0.0f ||
        minDistance > maxDistance) {
        Log::Warning(Describe() + ": distance range " + Number(minDistance) + ".." +
                         Number(maxDistance) + " needs 0 < min <= max; ignored",
                     this);
        return;
    }
    minDistance_ = minDistance;
    maxDistance_ = maxDistance;
    AudioDevice* device = FindDevice();
    if (!device) return;
    device->SetDistanceRange(voice_, minDistance_, maxDistance_);
    for (const OneShot& shot : oneShots_) {
        device->SetDistanceRange(shot.voice, minDistance_, maxDistance_);
    }
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    AudioDevice& device = *FindDevice();
    // Cancelled before the voice is requested, so a pending start is gone even when no voice can
    // be had.
    delayRemaining_ = -1.0f;
    delayHeld_ = false;
    if (!EnsureVoice(device)) return;
    // Resuming a paused clip is not a new sound, so listeners hear only of real starts.
    bool resuming = device.IsPaused(voice_);
    device.SetPosition(voice_, GetTransform().GetPosition());
    device.Play(voice_);
    if (!resuming) NotifyPlay(clip_.Get());
}

void AudioSource::PlayDelayed(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning(Describe() + ": PlayDelayed needs a finite delay; ignored", this);
        return;
    }
    if (seconds <= 0.0f) {
        Play();
        return;
    }
    if (!CanPlay("play")) return;
    AudioDevice& device = *FindDevice();
    // Taking the voice now reports a shortage at the call, and settings changed during the wait
    // reach it directly.
    if (!EnsureVoice(device)) return;
    // Rewinds as well, so the delayed start begins at 0 even if the clip was paused midway.
    device.Stop(voice_);
    delayRemaining_ = seconds;
    delayHeld_ = false;
}

void AudioSource::StopOneShots(AudioDevice& device) {
    for (const OneShot& shot : oneShots_) device.DestroyVoice(shot.voice);
    oneShots_.clear();
}

void AudioSource::Stop() {
    // The countdown lives in this object, so it is cancelled even without a device.
    delayRemaining_ = -1.0f;
    delayHeld_ = false;
    AudioDevice* device = FindDevice();
    if (!device) return;
    device->Stop(voice_);
    StopOneShots(*device);
}

void AudioSource::Pause() {
    if (delayRemaining_ >= 0.0f) delayHeld_ = true;
    AudioDevice* device = FindDevice();
    if (!device) return;
    device->Pause(voice_);
    for (const OneShot& shot : oneShots_) device->Pause(shot.voice);
}

void AudioSource::UnPause() {
    delayHeld_ = false;
    AudioDevice* device = FindDevice();
    if (!device) return;
    // Play restarts a playing voice and starts a stopped one, so only paused voices may get it. No
    // play notification is sent, as nothing new starts.
    if (device->IsPaused(voice_)) device->Play(voice_);
    for (const OneShot& shot : oneShots_) {
        if (device->IsPaused(shot.voice)) device->Play(shot.voice);
    }
}

bool AudioSource::IsPlaying() const {
    // A held countdown falls through to the voice, which PlayDelayed stopped, and so reads as not
    // playing.
    if (delayRemaining_ >= 0.0f && !delayHeld_) return true;
    AudioDevice* device = FindDevice();
    return device && device->IsPlaying(voice_);
}

float AudioSource::GetTime() const {
    AudioDevice* device = FindDevice();
    return device ? device->GetTime(voice_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    AudioDevice* device = FindDevice();
    // May create the voice, so a position can be set before the first Play, even on a disabled
    // source.
    if (!device || !EnsureVoice(*device)) return;
    device->SetTime(voice_, seconds);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip || !clip->GetData()) {
        Log::Warning(Describe() + ": PlayOneShot needs a clip with sound data", this);
        return;
    }
    if (!std::isfinite(volumeScale)) {
        Log::Warning(Describe() + ": PlayOneShot needs a finite volume scale; ignored", this);
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    AudioDevice& device = *FindDevice();
    // Only the lower bound is applied here; a scale above 1 is kept and can offset a low source
    // volume (0.25 * 2 plays at 0.5).
    OneShot shot{device.CreateVoice(clip->GetData()), std::max(volumeScale, 0.0f)};
    if (!shot.voice.IsSet()) {
        Log::Warning(Describe() + ": the audio device has no voice left for one-shot \"" +
                         clip->GetName() + "\"",
                     this);
        return;
    }
    ApplySettings(device, shot.voice, shot.volumeScale);
    device.Play(shot.voice);
    oneShots_.push_back(shot);
    NotifyPlay(clip);
}

std::vector<AudioVoiceHandle> AudioSource::GetOneShotVoices() const {
    std::vector<AudioVoiceHandle> voices;
    for (const OneShot& shot : oneShots_) voices.push_back(shot.voice);
    return voices;
}

void AudioSource::Awake() {
    // Runs before OnEnable can start the clip, so no voice is given unchecked field values.
    ValidateFields();
    if (AudioSubsystem* audio = AudioSubsystem::Get()) audio->AddSource(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // The voice stays allocated but rewound, so enabling again with playOnAwake_ starts from 0.
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoices();
}

// Reached from both OnDestroy and the destructor. A second run is harmless because the handle is
// unset and the list empty by then.
void AudioSource::ReleaseVoices() {
    delayRemaining_ = -1.0f;
    if (AudioDevice* device = FindDevice()) {
        device->DestroyVoice(voice_);
        StopOneShots(*device);
    }
    voice_ = {};
    // Still needed when no device was found, as StopOneShots didn't run.
    oneShots_.clear();
}

void AudioSource::SyncBeforeMix(AudioDevice& device) {
    if (!IsSpatial()) return;
    if (!device.IsValid(voice_) && oneShots_.empty()) return;
    Vector3 position = GetTransform().GetPosition();
    device.SetPosition(voice_, position);
    for (const OneShot& shot : oneShots_) device.SetPosition(shot.voice, position);
}

void AudioSource::AdvanceAfterMix(AudioDevice& device, float dt) {
    // Paused one-shots also report not playing, so both states are tested; otherwise pausing would
    // free them.
    std::erase_if(oneShots_, [&device](const OneShot& shot) {
        if (device.IsPlaying(shot.voice) || device.IsPaused(shot.voice)) return false;
        device.DestroyVoice(shot.voice);
        return true;
    });
    if (delayRemaining_ < 0.0f || delayHeld_) return;
    // The countdown runs after the mix so that a start coming due now begins at time 0 and
    // is first advanced by the next frame, as if Play had been called then.
    delayRemaining_ -= dt;
    // The tolerance keeps float rounding from costing an extra frame. With a delay of 0.05 and dt
    // 0.02 the remainder goes 0.03, 0.01, -0.01, so the clip starts on the third update.
    if (delayRemaining_ > 1e-6f) return;
    // Cleared before NotifyPlay, so a handler that calls PlayDelayed keeps its new countdown.
    delayRemaining_ = -1.0f;
    if (!device.IsValid(voice_)) return;
    device.SetPosition(voice_, GetTransform().GetPosition());
    device.Play(voice_);
    NotifyPlay(clip_.Get());
}

}  // namespace nw
