#pragma once
// Audio device on OpenAL Soft: one AL source per voice, one AL buffer per clip (shared by
// every voice of that clip while the clip lives). Plays on a sound card, or renders in step
// with the game clock into a WAV file (see AudioOutputOptions).

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioOutputOptions.h"

namespace nw {

class OpenALAudioDevice final : public AudioDevice {
public:
    // Opens the device the options ask for. Returns null, with the reason in error when
    // given, when no device can be opened; callers then fall back to HeadlessAudioDevice.
    static std::unique_ptr<AudioDevice> Create(const AudioOutputOptions& options,
                                               std::string* error = nullptr);
    // Frees every voice and buffer, closes the device and completes a WAV capture file.
    ~OpenALAudioDevice() override;

    std::string GetName() const override;

    AudioVoiceHandle CreateVoice(std::shared_ptr<const AudioClipData> clip) override;
    void DestroyVoice(AudioVoiceHandle voice) override;
    bool IsValid(AudioVoiceHandle voice) const override;
    int GetVoiceCount() const override;
    std::shared_ptr<const AudioClipData> GetClip(AudioVoiceHandle voice) const override;

    void Play(AudioVoiceHandle voice) override;
    void Stop(AudioVoiceHandle voice) override;
    void Pause(AudioVoiceHandle voice) override;
    bool IsPlaying(AudioVoiceHandle voice) const override;
    bool IsPaused(AudioVoiceHandle voice) const override;
    float GetTime(AudioVoiceHandle voice) const override;
    void SetTime(AudioVoiceHandle voice, float seconds) override;

    void SetVolume(AudioVoiceHandle voice, float volume) override;
    float GetVolume(AudioVoiceHandle voice) const override;
    void SetPitch(AudioVoiceHandle voice, float pitch) override;
    float GetPitch(AudioVoiceHandle voice) const override;
    void SetLoop(AudioVoiceHandle voice, bool loop) override;
    bool IsLooping(AudioVoiceHandle voice) const override;
    void SetMute(AudioVoiceHandle voice, bool mute) override;
    bool IsMuted(AudioVoiceHandle voice) const override;

    void SetSpatial(AudioVoiceHandle voice, bool spatial) override;
    bool IsSpatial(AudioVoiceHandle voice) const override;
    void SetPosition(AudioVoiceHandle voice, const Vector3& position) override;
    Vector3 GetPosition(AudioVoiceHandle voice) const override;
    void SetDistanceRange(AudioVoiceHandle voice, float minDistance, float maxDistance) override;

    void SetListener(const Vector3& position, const Quaternion& rotation) override;
    float GetMasterVolume() const override;
    void SetMasterVolume(float volume) override;

    // With a WAV capture, renders dt seconds of mixed output into the file (at most ten
    // seconds per call); with a sound card OpenAL mixes on its own and this does nothing.
    void Update(float dt) override;

private:
    struct Impl;
    explicit OpenALAudioDevice(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace nw
