/*
 * Drives one AudioSource with up to four routines: delayed start, volume fade, wait for the end,
 * and fade-out stop. Play and Stop begin by cancelling them all, so a routine left from an earlier
 * sound cannot act on the next one. The volume fades replace only each other and leave the wait
 * for the end running. Routines fetch the source again after each wait and skip it when it is
 * gone.
 */
#include "kit/audio/VelnoAudioSource.h"

#include "kit/motion/MotionEquations.h"
#include "kit/motion/Yielders.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"

namespace nw {

namespace {

// Below this many seconds a delay, fade or fade-out counts as none.
constexpr float kMinimumDuration = 0.001f;

}  // namespace

void VelnoAudioSource::Awake() {
    if (!myAS) myAS = GetEntity().GetComponent<AudioSource>();
}

AudioSource* VelnoAudioSource::RequireSource() {
    // Looked up again here, so a call made before Awake, or an AudioSource added later, still
    // finds its source.
    if (!myAS) myAS = GetEntity().GetComponent<AudioSource>();
    AudioSource* source = myAS.Get();
    if (!source) {
        Log::Error("VelnoAudioSource on \"" + GetEntity().GetPath() +
                       "\" has no AudioSource on its entity; add one to play sounds.",
                   this);
    }
    return source;
}

void VelnoAudioSource::StopEveryRoutine() {
    StopAllRoutines();
    waitingUntilFinishedEnum = {};
    fadingOutStopEnum = {};
    volumeFadingEnum = {};
    playingDelayedEnum = {};
}

void VelnoAudioSource::Play(AudioClip* clip, int id, bool loop, float volume, float pitch,
                            float fadeInDuration, float delay) {
    StopEveryRoutine();
    AudioSource* source = RequireSource();
    if (!source) return;
    // A new sound never continues the previous one, even when it uses the same clip.
    source->Stop();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->SetLoop(loop);
    // Kept for FadeInVolume, which returns to this level after FadeOutVolume has taken the source
    // to 0.
    curTargetVolume = volume;
    curAudioId = id;

    if (delay < kMinimumDuration) {
        source->Play();
    } else {
        playingDelayedEnum = StartRoutine(PlayingDelayed(delay), "PlayingDelayed");
    }
    // The fade gets the same delay as the start: with delay 2 and fadeInDuration 1 the volume
    // rises between 2 and 3 seconds after the call.
    if (fadeInDuration > kMinimumDuration) {
        volumeFadingEnum =
            StartRoutine(FadingVolume(0, volume, fadeInDuration, delay), "FadingVolume");
    }
    // A looping sound gets no wait and so raises no OnCompleted. With delay 0.5 and a 2 s clip the
    // wait is 2.5 s; at pitch 0.5 the clip sounds for 4 s, and the routine polls for the rest.
    if (!loop) {
        const float length = clip ? clip->GetLength() : 0.0f;
        waitingUntilFinishedEnum =
            StartRoutine(WaitingUntilFinished(delay + length), "WaitingUntilFinished");
    }
}

void VelnoAudioSource::Stop(float fadeOutDuration) {
    StopEveryRoutine();
    if (fadeOutDuration < kMinimumDuration) {
        // Reads myAS directly, so a missing source logs nothing and OnStopped still goes out with
        // the last Play's id.
        if (AudioSource* source = myAS.Get()) {
            source->Stop();
            source->SetClip(nullptr);
        }
        OnStopped.Invoke(curAudioId);
        return;
    }
    // Started before the event, so a listener that calls Play at once cancels this fade-out.
    fadingOutStopEnum = StartRoutine(FadeOutStop(fadeOutDuration), "FadeOutStop");
    OnStartedStopping.Invoke(curAudioId, fadeOutDuration);
}

void VelnoAudioSource::FadeOutVolume(float duration, float delay) {
    AudioSource* source = RequireSource();
    if (!source) return;
    StopRoutine(volumeFadingEnum);
    // The starting volume is read now, not once delay has passed.
    volumeFadingEnum =
        StartRoutine(FadingVolume(source->GetVolume(), 0, duration, delay), "FadingVolume");
}

void VelnoAudioSource::FadeInVolume(float duration, float delay) {
    AudioSource* source = RequireSource();
    if (!source) return;
    StopRoutine(volumeFadingEnum);
    volumeFadingEnum = StartRoutine(
        FadingVolume(source->GetVolume(), curTargetVolume, duration, delay), "FadingVolume");
}

bool VelnoAudioSource::IsMuted() const {
    const AudioSource* source = myAS.Get();
    return source && source->IsMuted();
}

void VelnoAudioSource::SetIsMuted(bool muted) {
    if (AudioSource* source = RequireSource()) source->SetMute(muted);
}

Routine VelnoAudioSource::PlayingDelayed(float delay) {
    co_await Yielders::GetWaitForSeconds(delay);
    if (AudioSource* source = myAS.Get()) source->Play();
}

Routine VelnoAudioSource::WaitingUntilFinished(float seconds) {
    co_await Yielders::GetWaitForSeconds(seconds);
    // The nominal length has passed; a slower pitch may still be sounding.
    while (myAS && myAS->IsPlaying()) co_await NextFrame{};
    // Cleared before the event, because a listener may call Play at once and clearing afterwards
    // would remove the new clip.
    if (AudioSource* source = myAS.Get()) source->SetClip(nullptr);
    OnCompleted.Invoke(curAudioId);
}

Routine VelnoAudioSource::FadingVolume(float startVolume, float finalVolume, float duration,
                                       float delay) {
    if (delay > kMinimumDuration) co_await Yielders::GetWaitForSeconds(delay);
    const float s = Time::GetTime();
    const float e = s + duration;
    // With duration 0, e equals s and the body is skipped, so nothing is divided by 0 and the
    // volume goes straight to finalVolume.
    for (float t = Time::GetTime(); t < e; t = Time::GetTime()) {
        if (AudioSource* source = myAS.Get()) {
            source->SetVolume(startVolume + (finalVolume - startVolume) *
                                                MotionEquations::EaseInOut((t - s) / duration, 2));
        }
        co_await NextFrame{};
    }
    if (AudioSource* source = myAS.Get()) source->SetVolume(finalVolume);
}

Routine VelnoAudioSource::FadeOutStop(float duration) {
    const float s = Time::GetTime();
    const float e = s + duration;
    // Starts from the current volume, perhaps partway through a cancelled fade, so the level does
    // not jump.
    const float a = myAS ? myAS->GetVolume() : 0.0f;
    for (float t = Time::GetTime(); t < e; t = Time::GetTime()) {
        if (AudioSource* source = myAS.Get()) {
            source->SetVolume(a * (1 - MotionEquations::EaseInOut((t - s) / duration, 2)));
        }
        co_await NextFrame{};
    }
    if (AudioSource* source = myAS.Get()) source->SetVolume(0);
    // Stopping from inside this routine only marks it stopped; it ends right after.
    Stop(0);
}

}  // namespace nw
