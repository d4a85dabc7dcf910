#pragma once
// The engine's audio output: voices that each play one clip, and the listener they are heard
// by. Every call takes a voice handle; a handle of a destroyed voice (or any handle the device
// did not hand out) is ignored by setters and reads as a stopped default voice. Single-threaded:
// call from the main thread only.

#include <memory>
#include <string>

#include "platform/audio/AudioClipData.h"
#include "platform/audio/AudioVoiceHandle.h"
#include "platform/base/Math.h"

namespace nw {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Short name of the back end and device, for the log.
    virtual std::string GetName() const = 0;

    // Makes a stopped voice for clip (volume 1, pitch 1, no loop, not muted, not spatial). The
    // voice keeps the clip alive until it is destroyed. Returns an unset handle when clip is
    // null or the device has no voice left.
    virtual AudioVoiceHandle CreateVoice(std::shared_ptr<const AudioClipData> clip) = 0;
    // Stops and frees the voice; its handle (and every copy of it) goes stale.
    virtual void DestroyVoice(AudioVoiceHandle voice) = 0;
    // True while voice names a live voice of this device.
    virtual bool IsValid(AudioVoiceHandle voice) const = 0;
    // Number of live voices.
    virtual int GetVoiceCount() const = 0;
    // Clip the voice plays; null for a stale handle.
    virtual std::shared_ptr<const AudioClipData> GetClip(AudioVoiceHandle voice) const = 0;

    // Starts playing: a paused voice resumes, a stopped one starts at its time (0 unless set
    // with SetTime), a playing one restarts from 0.
    virtual void Play(AudioVoiceHandle voice) = 0;
    // Stops and rewinds to 0.
    virtual void Stop(AudioVoiceHandle voice) = 0;
    // Holds a playing voice at its current time; Play resumes it. No effect when not playing.
    virtual void Pause(AudioVoiceHandle voice) = 0;
    // True while the voice plays (false when paused or stopped). A voice that is not looping
    // stops by itself when its time reaches the clip's length.
    virtual bool IsPlaying(AudioVoiceHandle voice) const = 0;
    // True while the voice is paused.
    virtual bool IsPaused(AudioVoiceHandle voice) const = 0;
    // Playback position in seconds of the clip, 0..length; 0 when stopped.
    virtual float GetTime(AudioVoiceHandle voice) const = 0;
    // Moves the playback position, clamped to the clip; out-of-range or non-finite values are
    // clamped or ignored.
    virtual void SetTime(AudioVoiceHandle voice, float seconds) = 0;

    // Volume 0..1 (clamped; non-finite ignored). Kept while muted.
    virtual void SetVolume(AudioVoiceHandle voice, float volume) = 0;
    virtual float GetVolume(AudioVoiceHandle voice) const = 0;
    // Playback speed factor, > 0 (2 plays an octave up in half the time); other values are
    // ignored with a warning.
    virtual void SetPitch(AudioVoiceHandle voice, float pitch) = 0;
    virtual float GetPitch(AudioVoiceHandle voice) const = 0;
    // A looping voice wraps to the start at the clip's end instead of stopping.
    virtual void SetLoop(AudioVoiceHandle voice, bool loop) = 0;
    virtual bool IsLooping(AudioVoiceHandle voice) const = 0;
    // A muted voice plays on silently; unmuting restores its volume.
    virtual void SetMute(AudioVoiceHandle voice, bool mute) = 0;
    virtual bool IsMuted(AudioVoiceHandle voice) const = 0;

    // A spatial voice is heard from its position relative to the listener, fading with
    // distance; a non-spatial one (the default) plays as is. Only mono clips are spatialised.
    virtual void SetSpatial(AudioVoiceHandle voice, bool spatial) = 0;
    virtual bool IsSpatial(AudioVoiceHandle voice) const = 0;
    // World position of a spatial voice.
    virtual void SetPosition(AudioVoiceHandle voice, const Vector3& position) = 0;
    virtual Vector3 GetPosition(AudioVoiceHandle voice) const = 0;
    // Distances from the listener: full volume within minDistance, fading beyond it, no
    // further fade past maxDistance. Requires 0 < minDistance <= maxDistance, else ignored.
    virtual void SetDistanceRange(AudioVoiceHandle voice, float minDistance, float maxDistance) = 0;

    // Pose of the listener in world space (looks along rotation * +Z, up is rotation * +Y).
    virtual void SetListener(const Vector3& position, const Quaternion& rotation) = 0;
    // Gain applied to everything, 0..1 (clamped).
    virtual void SetMasterVolume(float volume) = 0;
    virtual float GetMasterVolume() const = 0;

    // Called once per frame with the game frame time in seconds; advances playback where the
    // back end follows the game clock. Negative or non-finite dt is ignored.
    virtual void Update(float dt) = 0;
};

}  // namespace nw
