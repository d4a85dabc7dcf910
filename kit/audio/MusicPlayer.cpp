/*
 * Plays music in two slots, a main track and an overlay that silences it while it lasts. Playing
 * takes a source from the pool, files it in playingClips under a new id and puts it in a slot.
 * Stopping just asks the source to stop; the source's events then come back by id, emptying the
 * slot when the stop begins and returning the source to the pool when it ends. A track that is
 * fading out therefore has an id but no slot. Initialize must succeed before the playback calls do
 * anything but log an error.
 */
#include "kit/audio/MusicPlayer.h"

#include <string>
#include <vector>

#include "kit/audio/AudioPlayerStartup.h"
#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/prefs/Prefs.h"

namespace nw {

namespace {

using LogType = VelnoDebugger::LogType;
const char* const kLogger = "Music Player";
// Seconds over which the main track comes back when the overlay slot empties.
constexpr float kMainTrackReturnDuration = 0.5f;

std::string GetTrackName(const AudioClip* track) {
    return track ? track->GetName() : std::string();
}

// A missing source, platform source or clip gives an empty name, so the trace calls need no checks
// of their own.
std::string GetTrackName(const VelnoAudioSource* source) {
    const AudioSource* platform = source ? source->GetAudioSource() : nullptr;
    return GetTrackName(platform ? platform->GetClip() : nullptr);
}

void EmitMusic(const std::string& track, const char* action) {
    Trace::Emit(trace_events::Music, {{"track", track}, {"action", action}});
}

}  // namespace

void MusicPlayer::LogNotEnabled() {
    VelnoDebugger::Log(kLogger,
                       "Music Player is not enabled, please enable it from Velno Kit > Settings > "
                       "Music Player to be able to play sound effects.",
                       LogType::Error);
}

// The handlers receive the id of the play and capture no track, so one set of listeners serves a
// pooled source through many tracks. Completion and stopping share a handler because both end with
// the source going back to the pool.
void MusicPlayer::ListenTo(VelnoAudioSource& source) {
    source.OnCompleted.AddListener(&source, [](int id) { OnAudioSourceFinished(id); });
    source.OnStopped.AddListener(&source, [](int id) { OnAudioSourceFinished(id); });
    source.OnStartedStopping.AddListener(
        &source, [](int id, float duration) { OnAudioSourceStartedStopping(id, duration); });
}

void MusicPlayer::Initialize() {
    settings = VelnoSettings::GetSettings<MusicPlayerSettings>();
    if (!settings || !settings->Enabled) return;
    // Must precede StartAudioPlayer: its hooks call IsMuted and SetIsMuted, which log an error
    // while this is false, and SetIsMuted would also drop the stored state.
    initialized = true;

    StartAudioPlayer(audioSourcePool, "MusicSources", IsMutedKey, settings->MutedByDefault,
                     {&MusicPlayer::IsMuted, &MusicPlayer::SetIsMuted, &MusicPlayer::ListenTo});

    // A second Initialize in one run replaces the first one's listener: it must not listen twice.
    sceneLoadedConnection = SceneManager::GetSceneLoaded().Connect(&MusicPlayer::OnSceneLoaded);

    // This just arms the automatic start; OnSceneLoaded plays the track. A centre scene of -1
    // stands for every scene, and a lower value leaves the automatic start off.
    if (settings->DefaultTrack && settings->DefaultTrackCenterScene >= -1) {
        autoPlayDefaultTrack = true;
    }
}

// Starts track on a pooled source and returns that source, or null when there is none. On success
// the new track's id is in lastID, which the callers return.
VelnoAudioSource* MusicPlayer::PlayOnSource(AudioClip* track, float volume, float fadeInDuration,
                                            float delay, bool loop) {
    Ref<VelnoAudioSource> unit = audioSourcePool.RequestUnit(nullptr, false);
    VelnoAudioSource* source = unit.Get();
    if (!source) {
        // Only when the pool cannot grow any more (its holder or sample was destroyed); the
        // pool has said why.
        VelnoDebugger::Log(kLogger, "There's no audio source left to play the track on.",
                           LogType::Error);
        return nullptr;
    }
    ++lastID;
    // Filed before Play, so an event raised during that call already finds its entry.
    playingClips[lastID] = unit;
    // The scale is applied here for both slots: a volume of 0.5 with a scale of 0.8 plays at 0.4.
    // Pitch is fixed at 1.
    source->Play(track, lastID, loop, volume * settings->VolumeScale, 1, fadeInDuration, delay);
    return source;
}

int MusicPlayer::Play(AudioClip* track, float volume, float fadeInDuration,
                      float previousTrackFadeOutDuration, bool waitPreviousTrackFade, bool loop) {
    if (!initialized) {
        LogNotEnabled();
        return -1;
    }
    // Read before Stop, because the stop event empties the main slot. With waiting on and a fade
    // of 2 seconds, the new track starts 2 seconds later; with no main track it has no delay.
    const bool mainPlaying = static_cast<bool>(mainTrackAudioSource);
    const float delay = waitPreviousTrackFade && mainPlaying ? previousTrackFadeOutDuration : 0;
    if (mainPlaying) Stop(previousTrackFadeOutDuration);

    EmitMusic(GetTrackName(track), "play");
    VelnoAudioSource* source = PlayOnSource(track, volume, fadeInDuration, delay, loop);
    if (!source) return -1;
    // Under an overlay the new main track waits, silent, for the overlay to end.
    if (overlayTrackAudioSource) source->FadeOutVolume(0, 0);
    // The old track may still be fading under its own id. Its finish event then finds a different
    // source in the slot and leaves the new track alone.
    mainTrackAudioSource = source;
    return lastID;
}

int MusicPlayer::PlayDefault(float previousTrackFadeOutDuration, bool waitPreviousTrackFade,
                             float defaultVolumeOverride, float defaultFadeInDurationOverride,
                             bool loop) {
    if (!initialized) {
        LogNotEnabled();
        return -1;
    }
    if (!settings->DefaultTrack) {
        VelnoDebugger::Log(kLogger,
                           "There's no default music track, you can assign one by going to Velno "
                           "Kit > Settings > Music Player.",
                           LogType::Info);
        return -1;
    }
    // A negative override means the value from the settings. Zero is a real override, so a volume
    // of 0 plays silently and a fade of 0 starts at full volume.
    const float volume =
        defaultVolumeOverride >= 0 ? defaultVolumeOverride : settings->DefaultTrackStartVolume;
    const float fadeIn = defaultFadeInDurationOverride >= 0 ? defaultFadeInDurationOverride
                                                            : settings->DefaultTrackFadeInDuration;
    return Play(settings->DefaultTrack.Get(), volume, fadeIn, previousTrackFadeOutDuration,
                waitPreviousTrackFade, loop);
}

int MusicPlayer::PlayOverlay(AudioClip* track, float volume, float fadeInDuration,
                             float previousTrackFadeOutDuration, bool waitPreviousTrackFade,
                             bool loop) {
    if (!initialized) {
        LogNotEnabled();
        return -1;
    }
    // The overlay can wait for either slot, since a playing main track is faded out over the same
    // duration as an old overlay.
    const bool anyPlaying = overlayTrackAudioSource || mainTrackAudioSource;
    const float delay = waitPreviousTrackFade && anyPlaying ? previousTrackFadeOutDuration : 0;
    // Stopping the old overlay makes its handler bring the main track back, so the main track's
    // fade-out has to be requested after it.
    if (overlayTrackAudioSource) StopOverlay(previousTrackFadeOutDuration);
    if (mainTrackAudioSource) FadeOutVolume(previousTrackFadeOutDuration, 0);

    EmitMusic(GetTrackName(track), "play_overlay");
    VelnoAudioSource* source = PlayOnSource(track, volume, fadeInDuration, delay, loop);
    if (!source) return -1;
    overlayTrackAudioSource = source;
    return lastID;
}

void MusicPlayer::Stop(float fadeOutDuration) {
    if (!initialized) {
        LogNotEnabled();
        return;
    }
    VelnoAudioSource* source = mainTrackAudioSource.Get();
    if (!source) {
        VelnoDebugger::Log(kLogger, "There's no playing main track to stop.", LogType::Verbose);
        return;
    }
    // The name is read before the stop, because a stop that finishes at once releases the source
    // to the pool.
    EmitMusic(GetTrackName(source), "stop");
    // The slot is not cleared here; the source's stop events do that.
    source->Stop(fadeOutDuration);
}

void MusicPlayer::StopOverlay(float fadeOutDuration) {
    if (!initialized) {
        LogNotEnabled();
        return;
    }
    VelnoAudioSource* source = overlayTrackAudioSource.Get();
    if (!source) {
        VelnoDebugger::Log(kLogger, "There's no overlay playing track to stop.", LogType::Verbose);
        return;
    }
    EmitMusic(GetTrackName(source), "stop_overlay");
    source->Stop(fadeOutDuration);
}

// Looks in the two slots, so a track that is already fading out counts as not playing and gives
// false.
bool MusicPlayer::StopTrack(int trackId, float fadeOutDuration) {
    if (!initialized) {
        LogNotEnabled();
        return false;
    }
    if (IsPlayingMain(trackId)) {
        Stop(fadeOutDuration);
        return true;
    }
    if (IsPlayingOverlay(trackId)) {
        StopOverlay(fadeOutDuration);
        return true;
    }
    VelnoDebugger::Log(kLogger, "The track you're trying to stop isn't playing.", LogType::Verbose);
    return false;
}

void MusicPlayer::StopAll(float fadeOutDuration) {
    if (!initialized) {
        LogNotEnabled();
        return;
    }
    // Stopping at once frees sources (and erases ids) during the loop, so it runs on a copy.
    std::vector<Ref<VelnoAudioSource>> sources;
    // Taken from playingClips and not from the slots, so tracks that are still fading out get the
    // new fade duration too.
    for (const auto& [id, source] : playingClips) sources.push_back(source);
    for (const Ref<VelnoAudioSource>& source : sources) {
        if (!source) continue;
        EmitMusic(GetTrackName(source.Get()), "stop");
        source->Stop(fadeOutDuration);
    }
}

void MusicPlayer::FadeOutVolume(float duration, float delay) {
    if (!initialized) {
        LogNotEnabled();
        return;
    }
    VelnoAudioSource* source = mainTrackAudioSource.Get();
    if (!source) {
        VelnoDebugger::Log(kLogger, "There's no main track playing to fade out its volume.",
                           LogType::Verbose);
        return;
    }
    EmitMusic(GetTrackName(source), "fade_out");
    // Unlike Stop, this leaves the track in its slot, so FadeInVolume can bring it back.
    source->FadeOutVolume(duration, delay);
}

void MusicPlayer::FadeInVolume(float duration, float delay) {
    if (!initialized) {
        LogNotEnabled();
        return;
    }
    VelnoAudioSource* source = mainTrackAudioSource.Get();
    if (!source) {
        VelnoDebugger::Log(kLogger, "There's no main track playing to fade in its volume.",
                           LogType::Verbose);
        return;
    }
    EmitMusic(GetTrackName(source), "fade_in");
    source->FadeInVolume(duration, delay);
}

void MusicPlayer::FadeOutVolumeOverlay(float duration, float delay) {
    if (!initialized) {
        LogNotEnabled();
        return;
    }
    VelnoAudioSource* source = overlayTrackAudioSource.Get();
    if (!source) {
        VelnoDebugger::Log(kLogger, "There's no overlay track playing to fade out its volume.",
                           LogType::Verbose);
        return;
    }
    EmitMusic(GetTrackName(source), "fade_out_overlay");
    source->FadeOutVolume(duration, delay);
}

void MusicPlayer::FadeInVolumeOverlay(float duration, float delay) {
    if (!initialized) {
        LogNotEnabled();
        return;
    }
    VelnoAudioSource* source = overlayTrackAudioSource.Get();
    if (!source) {
        VelnoDebugger::Log(kLogger, "There's no overlay track playing to fade in its volume.",
                           LogType::Verbose);
        return;
    }
    EmitMusic(GetTrackName(source), "fade_in_overlay");
    source->FadeInVolume(duration, delay);
}

bool MusicPlayer::IsPlaying(int trackId) {
    return IsPlayingMain(trackId) || IsPlayingOverlay(trackId);
}

bool MusicPlayer::IsPlayingMain(int trackId) {
    const VelnoAudioSource* source = mainTrackAudioSource.Get();
    // The null check comes first, so an empty slot matches no id, not even the -1 that a failed
    // Play returns.
    return source && source->GetAudioID() == trackId;
}

bool MusicPlayer::IsPlayingOverlay(int trackId) {
    const VelnoAudioSource* source = overlayTrackAudioSource.Get();
    return source && source->GetAudioID() == trackId;
}

bool MusicPlayer::IsMuted() {
    if (!initialized) {
        VelnoDebugger::Log(kLogger,
                           "Music Player is not enabled, please enable it from Velno Kit > "
                           "Settings > Music Player to be able to check its mute state.",
                           LogType::Error);
    }
    // Reading without initialisation logs the error but still gives the flag, whereas SetIsMuted
    // returns without storing.
    return isMuted;
}

void MusicPlayer::SetIsMuted(bool muted) {
    if (!initialized) {
        VelnoDebugger::Log(kLogger,
                           "Music Player is not enabled, please enable it from Velno Kit > "
                           "Settings > Music Player to be able to adjust its mute state.",
                           LogType::Error);
        return;
    }
    isMuted = muted;
    // Start-up passes through here as well, so the default is stored on the first run, and later
    // runs find the key and no longer consult MutedByDefault.
    Prefs::SetInt(IsMutedKey, muted ? 1 : 0);
    // Covers the sources the pool has now; ones it prepares later read isMuted in the start-up
    // callback.
    for (const Ref<VelnoAudioSource>& source : audioSourcePool.GetAllPoolUnits()) {
        if (source) source->SetIsMuted(muted);
    }
}

void MusicPlayer::OnAudioSourceStartedStopping(int trackId, float fadeOutDuration) {
    auto it = playingClips.find(trackId);
    if (it == playingClips.end()) return;
    const Ref<VelnoAudioSource> source = it->second;
    if (source == mainTrackAudioSource) {
        mainTrackAudioSource.Reset();
    } else if (source == overlayTrackAudioSource) {
        // Stopping the overlay with a 2 second fade empties the slot now and asks the main track
        // to rise over 0.5 seconds after a delay of 2.
        overlayTrackAudioSource.Reset();
        // The main track comes back once the overlay has faded out.
        if (mainTrackAudioSource) FadeInVolume(kMainTrackReturnDuration, fadeOutDuration);
    }
}

// Runs when a track ends by itself and when a stop has completed. After a fading stop the slot is
// already empty, so neither branch below applies and the main track is not faded in a second time.
// An unknown id is ignored.
void MusicPlayer::OnAudioSourceFinished(int trackId) {
    auto it = playingClips.find(trackId);
    if (it == playingClips.end()) return;
    // A copy, since erasing the entry destroys the reference that the iterator points to while the
    // slots still have to be compared.
    const Ref<VelnoAudioSource> source = it->second;
    audioSourcePool.ReleaseUnit(source, true);
    // Erased by id, which does not rely on the iterator surviving ReleaseUnit.
    playingClips.erase(trackId);
    if (source == mainTrackAudioSource) {
        mainTrackAudioSource.Reset();
    } else if (source == overlayTrackAudioSource) {
        overlayTrackAudioSource.Reset();
        if (mainTrackAudioSource) FadeInVolume(kMainTrackReturnDuration, 0);
    }
}

// Compares a scene's build index with the centre scene. With a centre of 2, BeforeOrAt accepts 0,
// 1 and 2, After accepts 3 and up, and At accepts 2 alone. Needs settings to be loaded.
bool MusicPlayer::IsDefaultTrackPoint(int sceneIndex) {
    using PlayPoint = MusicPlayerSettings::PlayPoint;
    const int c = settings->DefaultTrackCenterScene;
    const PlayPoint p = settings->DefaultTackPlayPointAroundScene;
    if (c == -1) return true;
    if (sceneIndex == c) {
        return p == PlayPoint::At || p == PlayPoint::BeforeOrAt || p == PlayPoint::AtOrAfter;
    }
    if (sceneIndex > c) return p == PlayPoint::After || p == PlayPoint::AtOrAfter;
    return p == PlayPoint::Before || p == PlayPoint::BeforeOrAt;
}

void MusicPlayer::OnSceneLoaded(Scene* scene, LoadSceneMode) {
    if (!autoPlayDefaultTrack || !settings || !settings->DefaultTrack) return;
    if (settings->DefaultTrackCenterScene < -1 || !scene) return;
    if (!IsDefaultTrackPoint(scene->GetBuildIndex())) return;
    // The previous track is stopped with no fade, so the wait adds no delay; the default track
    // loops.
    Play(settings->DefaultTrack.Get(), settings->DefaultTrackStartVolume,
         settings->DefaultTrackFadeInDuration, 0, true, true);
    // The automatic start is used up by the first matching scene, even if Play failed. Scenes that
    // do not match return earlier and leave it armed.
    autoPlayDefaultTrack = false;
}

// Also finds a track that is fading out, which IsPlaying no longer reports. Unknown or finished
// ids give null.
VelnoAudioSource* MusicPlayer::GetSource(int trackId) {
    auto it = playingClips.find(trackId);
    return it != playingClips.end() ? it->second.Get() : nullptr;
}

void MusicPlayer::ResetForTesting() {
    // Disconnected first, so a scene loaded after the reset does not reach the cleared player.
    sceneLoadedConnection.Disconnect();
    settings.Reset();
    initialized = false;
    audioSourcePool = VelnoAudioSourcePool();
    mainTrackAudioSource.Reset();
    overlayTrackAudioSource.Reset();
    playingClips.clear();
    // PlayOnSource increments before use, so the next track gets id 0 and -1 stays free to mean
    // failure.
    lastID = -1;
    isMuted = false;
    autoPlayDefaultTrack = false;
}

}  // namespace nw
