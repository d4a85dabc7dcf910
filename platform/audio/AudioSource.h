#pragma once
// A component that plays audio clips at its entity's position through the audio
// subsystem's device. The clip set with SetClip plays on one device voice; PlayOneShot adds
// fire-and-forget voices that share the source's volume, pitch, mute and position. Every
// setting reaches the device at once. Disabling the source stops it; destroying it frees
// its voices. Without an installed AudioSubsystem nothing plays (Play logs a warning).

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoiceHandle.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class AudioDevice;

class AudioSource final : public Component {
public:
    AudioSource() = default;
    // Frees the voices still held.
    ~AudioSource() override;

    // Clip that Play starts, or nullptr. Changing it stops and frees the current voice;
    // nullptr clears the clip.
    AudioClip* GetClip() const { return clip_.Get(); }
    void SetClip(AudioClip* clip);

    // Volume 0..1 (clamped; non-finite values are ignored). Kept while muted.
    float GetVolume() const { return volume_; }
    void SetVolume(float volume);
    // Playback speed, > 0: 2 plays an octave up in half the time. Other values are ignored
    // with a warning.
    float GetPitch() const { return pitch_; }
    void SetPitch(float pitch);
    // A looping clip starts over at its end instead of stopping (one-shots never loop).
    bool IsLooping() const { return loop_; }
    void SetLoop(bool loop);
    // A muted source plays on silently, and still ends on time.
    bool IsMuted() const { return mute_; }
    void SetMute(bool mute);
    // When true the clip plays each time the source becomes active and enabled.
    bool GetPlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    // 0 plays as is (2D), 1 is heard from the entity's position (3D), clamped to 0..1. The
    // device either spatialises or not: blends from 0.5 up are heard in 3D.
    float GetSpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // True when the source is heard from its position (spatial blend of 0.5 or more).
    bool IsSpatial() const { return spatialBlend_ >= 0.5f; }
    // Full volume within min distance of the listener, fading beyond it, no further fade
    // past max distance. Requires finite 0 < min <= max, else ignored with a warning.
    float GetMinDistance() const { return minDistance_; }
    float GetMaxDistance() const { return maxDistance_; }
    void SetDistanceRange(float minDistance, float maxDistance);

    // Starts the clip: a paused source resumes, a stopped one starts at its time (0 unless
    // set), a playing one restarts. Cancels a pending delayed start. Does nothing without a
    // clip; warns when the source is not active and enabled.
    void Play();
    // Like Play after seconds of game time; the source counts as playing while it waits.
    // Seconds <= 0 plays at once; a non-finite value is ignored with a warning.
    void PlayDelayed(float seconds);
    // Stops the clip and every one-shot, rewinds to 0 and cancels a pending delayed start.
    void Stop();
    // Holds the clip, the one-shots and a pending delayed start where they are.
    void Pause();
    // Resumes what Pause held; does nothing when nothing is paused.
    void UnPause();
    // True while the clip plays or waits for its delayed start (paused, stopped or ended:
    // false). One-shots do not count.
    bool IsPlaying() const;
    // Position in the clip in seconds (0 when there is no voice yet).
    float GetTime() const;
    // Moves the position in the clip, clamped to its length; a stopped source later starts
    // from there. Needs a clip.
    void SetTime(float seconds);

    // Plays clip once on a voice of its own at volume * volumeScale (volumeScale >= 0, clamped
    // by the device to 1), alongside the source's clip. The voice is freed when it ends.
    // Warns and does nothing without a clip or when the source is not active and enabled.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Device voices of the one-shots still sounding (or paused), oldest first.
    std::vector<AudioVoiceHandle> GetOneShotVoices() const;

    // The device voice of the clip; unset until the clip first needs one.
    AudioVoiceHandle GetVoice() const { return voice_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSubsystem;
    friend void RegisterAudioTypes();

    struct OneShot {
        AudioVoiceHandle voice;
        float volumeScale = 1.0f;
    };

    // Start of every message about this source: AudioSource on "<entity path>".
    std::string Describe() const;
    // Checks values that level data wrote straight into the fields.
    void ValidateFields();
    // True when the source may start sounds now; warns (naming what) when it may not.
    bool CanPlay(const char* what) const;
    // Makes sure the clip has a voice with the current settings; false without a clip.
    bool EnsureVoice(AudioDevice& device);
    // Sends the shared settings to one voice.
    void ApplySettings(AudioDevice& device, AudioVoiceHandle voice, float volumeScale) const;
    void NotifyPlay(AudioClip* clip);
    void ReleaseVoices();
    void StopOneShots(AudioDevice& device);
    // Subsystem hooks around the device's per-frame update: before it the voices follow the
    // entity; after it finished one-shots are freed and a delayed start counts down by dt.
    void SyncBeforeMix(AudioDevice& device);
    void AdvanceAfterMix(AudioDevice& device, float dt);

    Ref<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;

    AudioVoiceHandle voice_;
    std::vector<OneShot> oneShots_;
    // Seconds left before a delayed start; negative when none is pending.
    float delayRemaining_ = -1.0f;
    bool delayHeld_ = false;
};

}  // namespace nw
