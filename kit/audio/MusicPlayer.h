#pragma once
// The static music player: one main track at a time and above it at most one overlay track.
// Starting an overlay fades the main track down to silence; when the overlay ends the main
// track fades back up. A new main track can wait for the old one's fade-out or overlap it.
// The default track of the module starts by itself at the first scene load that matches its
// play point. Tracks play on VelnoAudioSources of the player's own pool; the mute state is
// kept in the preference store. All its messages come from logger "Music Player".

#include <map>

#include "kit/audio/VelnoAudioSource.h"
#include "kit/audio/VelnoAudioSourcePool.h"
#include "kit/core/MusicPlayerSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"

namespace nw {

class Scene;

class MusicPlayer {
public:
    // Preference key of the mute state: 1 muted, 0 not.
    static inline const char* const IsMutedKey = "VELNOKIT_MUSICPLAYER_ISMUTED";

    // Start-up (phase two): with an enabled module, makes the persistent "MusicSources"
    // holder with one source, sets up the pool, reads the stored mute state, listens to scene
    // loads and arms the automatic default track. Without one, every later call logs an
    // Error and does nothing.
    static void Initialize();
    // Plays track as the main track at volume times VolumeScale, fading in over
    // fadeInDuration; a playing main track is stopped over previousTrackFadeOutDuration and,
    // with waitPreviousTrackFade, the new one starts when that fade ends. Under an overlay
    // the new track plays silently. Returns the track id, or -1 when not enabled.
    static int Play(AudioClip* track, float volume = 1, float fadeInDuration = 0,
                    float previousTrackFadeOutDuration = 0, bool waitPreviousTrackFade = true,
                    bool loop = true);
    // Play of the module's DefaultTrack with its start volume and fade-in (each replaced by
    // its override when that is 0 or more). -1 with an Info line when there is no default.
    static int PlayDefault(float previousTrackFadeOutDuration = 0,
                           bool waitPreviousTrackFade = true, float defaultVolumeOverride = -1,
                           float defaultFadeInDurationOverride = -1, bool loop = true);
    // Plays track as the overlay: a playing overlay is stopped and the main track faded to
    // silence, both over previousTrackFadeOutDuration, after which (with
    // waitPreviousTrackFade) the overlay starts. Returns the track id, or -1 when not enabled.
    static int PlayOverlay(AudioClip* track, float volume = 1, float fadeInDuration = 0,
                           float previousTrackFadeOutDuration = 0,
                           bool waitPreviousTrackFade = true, bool loop = true);
    // Stops the main track at once or over fadeOutDuration; a Verbose line when none plays.
    static void Stop(float fadeOutDuration = 0);
    // Stops the overlay track at once or over fadeOutDuration; a Verbose line when none plays.
    static void StopOverlay(float fadeOutDuration = 0);
    // Stops trackId when it is the main or the overlay track; false with a Verbose line
    // otherwise (a track already fading out is neither).
    static bool StopTrack(int trackId, float fadeOutDuration);
    // Stops every track held at the moment of the call, fading ones included.
    static void StopAll(float fadeOutDuration);
    // Fades the main track to silence (it keeps playing); a Verbose line when there is none.
    static void FadeOutVolume(float duration, float delay = 0);
    // Fades the main track back to the volume it was played at; a Verbose line when none.
    static void FadeInVolume(float duration, float delay = 0);
    // FadeOutVolume for the overlay track.
    static void FadeOutVolumeOverlay(float duration, float delay = 0);
    // FadeInVolume for the overlay track.
    static void FadeInVolumeOverlay(float duration, float delay = 0);
    // trackId is the current main or overlay track. Works and logs nothing while disabled.
    static bool IsPlaying(int trackId);
    // trackId is the current main track.
    static bool IsPlayingMain(int trackId);
    // trackId is the current overlay track.
    static bool IsPlayingOverlay(int trackId);
    // The mute state (an Error line first when the player is not enabled).
    static bool IsMuted();
    // Sets, stores and applies the mute state to every source of the pool; refused with an
    // Error line when the player is not enabled.
    static void SetIsMuted(bool muted);
    // Listener of every pool source's OnCompleted and OnStopped: frees the source and empties
    // its slot; when the overlay slot empties the main track fades back in over 0.5 s.
    static void OnAudioSourceFinished(int trackId);
    // Listener of every pool source's OnStartedStopping: empties the track's slot at once;
    // when that is the overlay's, the main track fades back in over 0.5 s after the fade-out.
    static void OnAudioSourceStartedStopping(int trackId, float fadeOutDuration);
    // Scene-loaded listener: starts the default track once, at the first scene that matches
    // the module's play point.
    static void OnSceneLoaded(Scene* scene, LoadSceneMode loadMode);

    // True once Initialize found an enabled module.
    static bool IsInitialized() { return initialized; }
    // The source of the main track, or null.
    static VelnoAudioSource* GetMainTrackAudioSource() { return mainTrackAudioSource.Get(); }
    // The source of the overlay track, or null.
    static VelnoAudioSource* GetOverlayTrackAudioSource() { return overlayTrackAudioSource.Get(); }
    // The source holding trackId (also while it fades out), or null.
    static VelnoAudioSource* GetSource(int trackId);
    // The pool of sources (free and busy).
    static const VelnoAudioSourcePool& GetAudioSourcePool() { return audioSourcePool; }

    // For tests, which run a fresh engine each: back to the state before Initialize, with the
    // scene-loaded listener removed.
    static void ResetForTesting();

private:
    // Takes a source, records it under the next id and plays track on it; null when none is
    // left.
    static VelnoAudioSource* PlayOnSource(AudioClip* track, float volume, float fadeInDuration,
                                          float delay, bool loop);
    // Connects a pool source's events to the two source listeners.
    static void ListenTo(VelnoAudioSource& source);
    // Logs the Error for a call made while the player is not enabled.
    static void LogNotEnabled();
    // True when the default track starts at a scene of build index sceneIndex.
    static bool IsDefaultTrackPoint(int sceneIndex);

    static inline Ref<MusicPlayerSettings> settings;
    static inline bool initialized = false;
    static inline VelnoAudioSourcePool audioSourcePool;
    static inline Ref<VelnoAudioSource> mainTrackAudioSource;
    static inline Ref<VelnoAudioSource> overlayTrackAudioSource;
    static inline std::map<int, Ref<VelnoAudioSource>> playingClips;
    static inline int lastID = -1;
    static inline bool isMuted = false;
    static inline bool autoPlayDefaultTrack = false;
    static inline EventConnection sceneLoadedConnection;
};

}  // namespace nw
