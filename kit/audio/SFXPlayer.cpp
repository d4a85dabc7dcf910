/*
 * Ties each sound id to the pooled source that plays it and keeps that table in step with the
 * sources' own end events. The Play overloads settle their values first and meet in PlayOnSource,
 * which takes a source, records it and starts it. Stopping only asks a live source to stop; its
 * entry goes when the source reports back to OnAudioSourceFinished, which also returns it to the
 * pool. Initialize has to run first, since the `initialized` flag guards every later use of
 * `settings`.
 */
#include "kit/audio/SFXPlayer.h"

#include <string>
#include <vector>

#include "kit/audio/AudioPlayerStartup.h"
#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UISoundManager.h"

namespace nw {

namespace {

const char* const kLogger = "SFX Player";

}  // namespace

void SFXPlayer::LogNotEnabled(const char* what) {
    VelnoDebugger::Log(kLogger,
                       std::string("SFX Player is not enabled, please enable it from Velno Kit > "
                                   "Settings > SFX Player to be able to ") +
                           what + ".",
                       VelnoDebugger::LogType::Error);
}

void SFXPlayer::ListenTo(VelnoAudioSource& source) {
    // A sound that plays out and one that is stopped need the same clean-up. The first event
    // removes the id, so a second one for it finds nothing to do.
    source.OnCompleted.AddListener(&source, [](int id) { OnAudioSourceFinished(id); });
    source.OnStopped.AddListener(&source, [](int id) { OnAudioSourceFinished(id); });
}

void SFXPlayer::Initialize() {
    settings = VelnoSettings::GetSettings<SFXPlayerSettings>();
    // Leaving here keeps `initialized` false, which is what stops the other methods from reading a
    // null `settings`.
    if (!settings || !settings->Enabled) return;
    // Set before StartAudioPlayer, which is handed IsMuted and SetIsMuted: with the flag still
    // false, SetIsMuted would refuse the change and both would log an Error.
    initialized = true;
    // UI sounds asked for by clip play as sound effects, so that the mute reaches them.
    UISoundManager::SetPlayer([](AudioClip* clip, float volume) { Play(clip, volume); });

    StartAudioPlayer(audioSourcePool, "SFXSources", IsMutedKey, settings->MutedByDefault,
                     {&SFXPlayer::IsMuted, &SFXPlayer::SetIsMuted, &SFXPlayer::ListenTo});
}

int SFXPlayer::PlayOnSource(AudioClip* clip, float volume, float pitch, float fadeInDuration,
                            float delay, bool loop) {
    Ref<VelnoAudioSource> unit = audioSourcePool.RequestUnit(nullptr, false);
    VelnoAudioSource* source = unit.Get();
    if (!source) {
        // Only when the pool cannot grow any more (its holder or sample was destroyed); the
        // pool has said why.
        VelnoDebugger::Log(kLogger, "There's no audio source left to play the sound effect on.",
                           VelnoDebugger::LogType::Error);
        return -1;
    }
    // Counted up only once a source is found, so a failed request uses up no id; from -1 the first
    // sound gets 0. The entry is made before source->Play, so that an end reported during that
    // call would already find its id.
    ++lastID;
    playingClips[lastID] = unit;
    Trace::Emit(trace_events::Sound,
                {{"clip", clip ? clip->GetName() : std::string()}, {"id", lastID}});
    source->Play(clip, lastID, loop, volume, pitch, fadeInDuration, delay);
    return lastID;
}

int SFXPlayer::Play(const ISFX& soundEffect, bool loop) {
    if (!initialized) {
        LogNotEnabled("play sound effects");
        return -1;
    }
    AudioClip* clip = soundEffect.GetClip();
    const float volume = soundEffect.GetVolume() * settings->VolumeScale;
    const float pitch = soundEffect.GetPitch();
    const float fadeInDuration = soundEffect.GetFadeInDuration();
    const float delay = soundEffect.GetDelay();
    return PlayOnSource(clip, volume, pitch, fadeInDuration, delay, loop);
}

int SFXPlayer::Play(AudioClip* clip, float volume, float pitch, float fadeInDuration, float delay,
                    bool loop) {
    if (!initialized) {
        LogNotEnabled("play sound effects");
        return -1;
    }
    // A volume of 0.5 with a VolumeScale of 0.8 reaches the source as 0.4.
    return PlayOnSource(clip, volume * settings->VolumeScale, pitch, fadeInDuration, delay, loop);
}

int SFXPlayer::Play(AudioClip* clip, const FloatRange& volumeRange, const FloatRange& pitchRange,
                    const FloatRange& fadeInDurationRange, const FloatRange& delayRange,
                    bool loop) {
    if (!initialized) {
        LogNotEnabled("play sound effects");
        return -1;
    }
    // Each value is drawn in its own statement because C++ leaves the evaluation order of function
    // arguments open; this way the random draws keep a fixed order.
    const float volume = volumeRange.GetRandomValue() * settings->VolumeScale;
    const float pitch = pitchRange.GetRandomValue();
    const float fadeInDuration = fadeInDurationRange.GetRandomValue();
    const float delay = delayRange.GetRandomValue();
    return PlayOnSource(clip, volume, pitch, fadeInDuration, delay, loop);
}

bool SFXPlayer::Stop(int soundEffectId, float fadeOutDuration) {
    if (!initialized) {
        LogNotEnabled("stop sound effects");
        return false;
    }
    auto it = playingClips.find(soundEffectId);
    VelnoAudioSource* source = it != playingClips.end() ? it->second.Get() : nullptr;
    if (!source) {
        // A source destroyed with its id still recorded can never report back; forget it.
        if (it != playingClips.end()) playingClips.erase(it);
        VelnoDebugger::Log(kLogger, "The sound effect you're trying to stop isn't playing.",
                           VelnoDebugger::LogType::Verbose);
        return false;
    }
    source->Stop(fadeOutDuration);
    return true;
}

void SFXPlayer::StopAll(float fadeOutDuration) {
    if (!initialized) {
        LogNotEnabled("stop sound effects");
        return;
    }
    // Stopping at once frees sources (and erases ids) during the loop, so it runs on a copy.
    std::vector<Ref<VelnoAudioSource>> sources;
    for (const auto& [id, source] : playingClips) sources.push_back(source);
    for (const Ref<VelnoAudioSource>& source : sources) {
        // Checked at its turn in the loop, since a source may have been destroyed while its id was
        // still recorded.
        if (source) source->Stop(fadeOutDuration);
    }
}

bool SFXPlayer::IsPlaying(int soundEffectId) {
    if (!initialized) {
        LogNotEnabled("check if sound effect is playing");
        return false;
    }
    return playingClips.count(soundEffectId) != 0;
}

bool SFXPlayer::IsMuted() {
    if (!initialized) LogNotEnabled("check its mute state");
    return isMuted;
}

void SFXPlayer::SetIsMuted(bool muted) {
    if (!initialized) {
        LogNotEnabled("adjust its mute state");
        return;
    }
    // The new state is in place before OnMuteChanged is raised, so a listener that calls IsMuted
    // already gets the new value.
    isMuted = muted;
    Prefs::SetInt(IsMutedKey, muted ? 1 : 0);
    // Covers free sources as well as busy ones, so a source taken from the pool later already has
    // the current state.
    for (const Ref<VelnoAudioSource>& source : audioSourcePool.GetAllPoolUnits()) {
        if (source) source->SetIsMuted(muted);
    }
    OnMuteChanged.Invoke(muted);
}

void SFXPlayer::OnAudioSourceFinished(int soundEffectId) {
    auto it = playingClips.find(soundEffectId);
    if (it == playingClips.end()) return;
    // A copy, so that ReleaseUnit does not work on a reference into the map. Erasing by id instead
    // of by `it` is harmless even if the entry has gone by then.
    Ref<VelnoAudioSource> source = it->second;
    audioSourcePool.ReleaseUnit(source, true);
    playingClips.erase(soundEffectId);
}

VelnoAudioSource* SFXPlayer::GetSource(int soundEffectId) {
    auto it = playingClips.find(soundEffectId);
    return it != playingClips.end() ? it->second.Get() : nullptr;
}

// The state is static and would otherwise carry over from one test's engine to the next. The
// stored mute preference is not touched here.
void SFXPlayer::ResetForTesting() {
    settings.Reset();
    initialized = false;
    audioSourcePool = VelnoAudioSourcePool();
    playingClips.clear();
    lastID = -1;
    isMuted = false;
    OnMuteChanged.RemoveAllListeners();
    UISoundManager::SetPlayer(nullptr);
}

}  // namespace nw
