/*
 * Simulates playback without making sound. Each voice has a clip, settings and a stopped, playing
 * or paused state, and Update moves the time of the playing ones. The playback and settings calls
 * look their handle up first, so with a stale handle setters do nothing and getters return a
 * default. Of the settings, pitch and loop shape the timing; volume, mute, placement and the
 * listener pose are just stored to be read back.
 */
#include "platform/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace nw {

HeadlessAudioDevice::Voice* HeadlessAudioDevice::Find(AudioVoiceHandle voice) {
    return voices_.Get(voice);
}

const HeadlessAudioDevice::Voice* HeadlessAudioDevice::Find(AudioVoiceHandle voice) const {
    return voices_.Get(voice);
}

AudioVoiceHandle HeadlessAudioDevice::CreateVoice(std::shared_ptr<const AudioClipData> clip) {
    // A null clip gives an unset handle, so each voice inserted below has a clip; SetTime and
    // Update dereference it without a check.
    if (!clip) return {};
    Voice voice;
    voice.clip = std::move(clip);
    return voices_.Insert(std::move(voice));
}

void HeadlessAudioDevice::DestroyVoice(AudioVoiceHandle voice) {
    // Releases the clip now rather than when the slot is reused.
    voices_.Erase(voice);
}

bool HeadlessAudioDevice::IsValid(AudioVoiceHandle voice) const {
    return voices_.Get(voice) != nullptr;
}

std::shared_ptr<const AudioClipData> HeadlessAudioDevice::GetClip(AudioVoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v ? v->clip : nullptr;
}

// A paused voice resumes where it was, a playing one restarts from 0, and a stopped one starts at
// its stored time, which is 0 unless SetTime moved it.
void HeadlessAudioDevice::Play(AudioVoiceHandle voice) {
    Voice* v = Find(voice);
    if (!v) return;
    if (v->state == State::Playing) v->time = 0.0;
    v->state = State::Playing;
}

void HeadlessAudioDevice::Stop(AudioVoiceHandle voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->state = State::Stopped;
    v->time = 0.0;
}

void HeadlessAudioDevice::Pause(AudioVoiceHandle voice) {
    Voice* v = Find(voice);
    // A stopped voice stays stopped, so IsPaused is true only after a pause that interrupted
    // playback.
    if (v && v->state == State::Playing) v->state = State::Paused;
}

bool HeadlessAudioDevice::IsPlaying(AudioVoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && v->state == State::Playing;
}

bool HeadlessAudioDevice::IsPaused(AudioVoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && v->state == State::Paused;
}

float HeadlessAudioDevice::GetTime(AudioVoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->time) : 0.0f;
}

// Works in any state and leaves the state alone. In a 2 second clip, 5 becomes 2 and -1 becomes 0.
// A playing voice placed at the very end stops or wraps in the next Update that moves time.
void HeadlessAudioDevice::SetTime(AudioVoiceHandle voice, float seconds) {
    Voice* v = Find(voice);
    if (!v || !std::isfinite(seconds)) return;
    v->time =
        std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->GetLength()));
}

void HeadlessAudioDevice::SetVolume(AudioVoiceHandle voice, float volume) {
    if (Voice* v = Find(voice)) v->settings.SetVolume(volume);
}

float HeadlessAudioDevice::GetVolume(AudioVoiceHandle voice) const {
    const Voice* v = Find(voice);
    // A default-constructed AudioVoiceSettings supplies the fallback, so it follows the
    // initializer in that struct.
    return v ? v->settings.volume : AudioVoiceSettings{}.volume;
}

void HeadlessAudioDevice::SetPitch(AudioVoiceHandle voice, float pitch) {
    if (Voice* v = Find(voice)) v->settings.SetPitch(pitch);
}

float HeadlessAudioDevice::GetPitch(AudioVoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v ? v->settings.pitch : AudioVoiceSettings{}.pitch;
}

void HeadlessAudioDevice::SetLoop(AudioVoiceHandle voice, bool loop) {
    if (Voice* v = Find(voice)) v->settings.loop = loop;
}

bool HeadlessAudioDevice::IsLooping(AudioVoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && v->settings.loop;
}

void HeadlessAudioDevice::SetMute(AudioVoiceHandle voice, bool mute) {
    if (Voice* v = Find(voice)) v->settings.mute = mute;
}

bool HeadlessAudioDevice::IsMuted(AudioVoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && v->settings.mute;
}

void HeadlessAudioDevice::SetSpatial(AudioVoiceHandle voice, bool spatial) {
    if (Voice* v = Find(voice)) v->settings.spatial = spatial;
}

bool HeadlessAudioDevice::IsSpatial(AudioVoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && v->settings.spatial;
}

void HeadlessAudioDevice::SetPosition(AudioVoiceHandle voice, const Vector3& position) {
    if (Voice* v = Find(voice)) v->settings.SetPosition(position);
}

Vector3 HeadlessAudioDevice::GetPosition(AudioVoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v ? v->settings.position : Vector3(0.0f);
}

void HeadlessAudioDevice::SetDistanceRange(AudioVoiceHandle voice, float minDistance,
                                           float maxDistance) {
    if (Voice* v = Find(voice)) v->settings.SetDistanceRange(minDistance, maxDistance);
}

void HeadlessAudioDevice::SetListener(const Vector3& position, const Quaternion& rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void HeadlessAudioDevice::SetMasterVolume(float volume) {
    if (std::isfinite(volume)) masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void HeadlessAudioDevice::Update(float dt) {
    // With a dt of 0 nothing moves, so even an empty clip counts as playing until time advances.
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    voices_.ForEach([&](Voice& v) {
        if (v.state != State::Playing) return;
        double length = v.clip->GetLength();
        // A 2 second clip at 1.9 with pitch 2 and a dt of 0.1 reaches 2.1: when looping it goes on
        // at 0.1, otherwise it stops and its time returns to 0.
        v.time += static_cast<double>(dt) * v.settings.pitch;
        if (v.time < length) return;
        // fmod keeps the overshoot and copes with steps longer than the clip, so 5 in a 2 second
        // clip becomes 1. By a length of 0 it would give NaN, so an empty looping clip stops
        // instead.
        if (v.settings.loop && length > 0.0) {
            v.time = std::fmod(v.time, length);
        } else {
            v.state = State::Stopped;
            v.time = 0.0;
        }
    });
}

}  // namespace nw
