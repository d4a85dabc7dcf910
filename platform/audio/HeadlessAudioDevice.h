#pragma once
// Silent audio device for headless runs and tests. Playback follows the game clock: each
// Update(dt) moves every playing voice on by dt * pitch seconds, so sounds end (or loop)
// exactly when they would on a real device.

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoiceSettings.h"
#include "platform/base/SlotArray.h"

namespace nw {

class HeadlessAudioDevice final : public AudioDevice {
public:
    HeadlessAudioDevice() = default;

    std::string GetName() const override { return "headless"; }

    AudioVoiceHandle CreateVoice(std::shared_ptr<const AudioClipData> clip) override;
    void DestroyVoice(AudioVoiceHandle voice) override;
    bool IsValid(AudioVoiceHandle voice) const override;
    int GetVoiceCount() const override { return voices_.GetLiveCount(); }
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
    float GetMasterVolume() const override { return masterVolume_; }
    void SetMasterVolume(float volume) override;

    void Update(float dt) override;

    // Listener pose last set with SetListener (origin, identity at first).
    const Vector3& GetListenerPosition() const { return listenerPosition_; }
    const Quaternion& GetListenerRotation() const { return listenerRotation_; }

private:
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        std::shared_ptr<const AudioClipData> clip;
        AudioVoiceSettings settings;
        State state = State::Stopped;
        // Seconds into the clip; double so long loops do not drift.
        double time = 0.0;
    };

    Voice* Find(AudioVoiceHandle voice);
    const Voice* Find(AudioVoiceHandle voice) const;

    SlotArray<Voice, AudioVoiceHandleTag> voices_;
    Vector3 listenerPosition_{0.0f};
    Quaternion listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float masterVolume_ = 1.0f;
};

}  // namespace nw
