#pragma once
// The engine's audio service: owns the output device and, at the end of every frame, moves
// the listener and spatial sources to their entities' poses, then advances playback by the
// frame's game time (so sounds end on the game clock), frees finished one-shots and starts
// delayed sounds that came due.

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"

namespace nw {

class AudioClip;
class AudioListener;
class AudioSource;

// Raised when a source starts a sound: the source and the clip it starts.
using AudioPlayEvent = GameEventT<AudioSource*, AudioClip*>;

class AudioSubsystem final : public Subsystem {
public:
    // Takes ownership of device; null means a HeadlessAudioDevice.
    explicit AudioSubsystem(std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioSubsystem() override;

    // The running engine's audio subsystem, or nullptr when there is no engine or none was
    // installed.
    static AudioSubsystem* Get();

    // The output device; lives as long as the subsystem.
    AudioDevice& GetDevice() { return *device_; }
    // The listener whose pose the device hears from, or nullptr when none is enabled.
    AudioListener* GetListener() const;
    // Raised whenever a source starts a sound: Play (not when it only resumes a paused
    // clip), a delayed start coming due, PlayOneShot. Listeners may be added at any time.
    AudioPlayEvent& GetOnPlay() { return onPlay_; }

    // Plays clip once, not spatial, at volume (clamped to 0..1), on a voice of its own that is
    // freed when it ends. Returns false when clip is null or empty, or no voice is left.
    bool PlayFlat(const AudioClip* clip, float volume);
    // Voices started by PlayFlat that are still playing.
    int GetFlatVoiceCount() const { return static_cast<int>(flatVoices_.size()); }

    // Frame end: poses, playback by Time::GetDeltaTime(), one-shot clean-up, delayed starts.
    void OnEndOfFrame() override;

    // Called by AudioSource when it wakes; destroyed sources drop out by themselves.
    void AddSource(AudioSource& source);
    // Called by AudioListener when it becomes active and enabled, and when it stops being so.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

private:
    std::unique_ptr<AudioDevice> device_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    AudioPlayEvent onPlay_;
    std::vector<AudioVoiceHandle> flatVoices_;
};

}  // namespace nw
