#pragma once
// The static sound-effects player: plays fire-and-forget sounds on VelnoAudioSources taken
// from a pool that grows by one whenever every source is busy, hands out an id per sound
// (from 0, never reused within a run) to stop it or ask whether it still plays, and keeps a
// global mute state in the preference store. All its messages come from logger "SFX Player".

#include <map>

#include "kit/audio/ISFX.h"
#include "kit/audio/VelnoAudioSource.h"
#include "kit/audio/VelnoAudioSourcePool.h"
#include "kit/core/SFXPlayerSettings.h"
#include "kit/utilities/FloatRange.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class SFXPlayer {
public:
    // Preference key of the mute state: 1 muted, 0 not.
    static inline const char* const IsMutedKey = "VELNOKIT_SFXPLAYER_ISMUTED";
    // Raised with the new state by every SetIsMuted that is carried out, so that sources
    // outside the pool (SFXMuteFollower) follow it.
    static inline BoolEvent OnMuteChanged;

    // Start-up (phase two): with an enabled module, makes the persistent "SFXSources" holder
    // with one source, sets up the pool and reads the stored mute state (MutedByDefault on a
    // first run, which stores it). Without one, every later call logs an Error and does
    // nothing.
    static void Initialize();
    // Plays soundEffect, asking it for clip, volume (times VolumeScale), pitch, fade-in and
    // delay in that order. Returns the sound's id, or -1 when the player is not enabled.
    static int Play(const ISFX& soundEffect, bool loop = false);
    // Plays clip at volume times VolumeScale. Returns the sound's id, or -1 when the player
    // is not enabled.
    static int Play(AudioClip* clip, float volume = 1, float pitch = 1, float fadeInDuration = 0,
                    float delay = 0, bool loop = false);
    // Plays clip with a fresh random value of each range (volume times VolumeScale). Returns
    // the sound's id, or -1 when the player is not enabled.
    static int Play(AudioClip* clip, const FloatRange& volumeRange, const FloatRange& pitchRange,
                    const FloatRange& fadeInDurationRange, const FloatRange& delayRange,
                    bool loop = false);
    // Stops the sound soundEffectId, at once or over fadeOutDuration seconds; false (with a
    // Verbose line) when it is not playing.
    static bool Stop(int soundEffectId, float fadeOutDuration = 0);
    // Stops every sound playing at the moment of the call.
    static void StopAll(float fadeOutDuration);
    // True while the sound's source is busy with it, including during a fade-out stop.
    static bool IsPlaying(int soundEffectId);
    // The mute state (an Error line first when the player is not enabled).
    static bool IsMuted();
    // Sets, stores and applies the mute state to every source of the pool; refused with an
    // Error line when the player is not enabled.
    static void SetIsMuted(bool muted);
    // Listener of every pool source's OnCompleted and OnStopped: frees the source of a
    // playing id.
    static void OnAudioSourceFinished(int soundEffectId);

    // True once Initialize found an enabled module.
    static bool IsInitialized() { return initialized; }
    // The pool of sources (free and busy).
    static const VelnoAudioSourcePool& GetAudioSourcePool() { return audioSourcePool; }
    // The source playing soundEffectId, or null.
    static VelnoAudioSource* GetSource(int soundEffectId);

    // For tests, which run a fresh engine each: back to the state before Initialize.
    static void ResetForTesting();

private:
    // Takes a source, records it under the next id and plays on it; -1 when none is left.
    static int PlayOnSource(AudioClip* clip, float volume, float pitch, float fadeInDuration,
                            float delay, bool loop);
    // Connects a pool source's events to OnAudioSourceFinished.
    static void ListenTo(VelnoAudioSource& source);
    // Logs the Error for a call made while the player is not enabled; "to be able to <what>".
    static void LogNotEnabled(const char* what);

    static inline Ref<SFXPlayerSettings> settings;
    static inline bool initialized = false;
    static inline VelnoAudioSourcePool audioSourcePool;
    static inline std::map<int, Ref<VelnoAudioSource>> playingClips;
    static inline int lastID = -1;
    static inline bool isMuted = false;
};

}  // namespace nw
