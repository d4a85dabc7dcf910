/*
 * Drives a sound from the growth between successive motion values. RecordMotion measures the
 * growth, starts or stops the source and sets its pitch and volume from the recent peak; two
 * timestamps delay the stop and the fall in intensity. Activate opens a session and End closes it,
 * clearing the motion state for the next one.
 */
#include "kit/audio/MotionToSound.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "kit/audio/SFXPlayer.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"

namespace nw {

void MotionToSound::Awake() {
    if (!myAS) myAS = GetEntity().GetComponent<AudioSource>();
    // The growth fraction divides by this; zero or less would give no usable fraction.
    if (!std::isfinite(maximumChangeInMotion) || maximumChangeInMotion <= 0) {
        std::ostringstream text;
        text << "MotionToSound on \"" << GetEntity().GetPath() << "\": maximumChangeInMotion "
             << maximumChangeInMotion << " must be above 0; using 0.05";
        Log::Warning(text.str(), this);
        maximumChangeInMotion = 0.05f;
    }
}

AudioSource* MotionToSound::RequireSource() {
    if (!myAS) myAS = GetEntity().GetComponent<AudioSource>();
    AudioSource* source = myAS.Get();
    if (!source) {
        Log::Error("MotionToSound on \"" + GetEntity().GetPath() +
                       "\" has no AudioSource on its entity; add one with a looping clip.",
                   this);
    }
    return source;
}

void MotionToSound::ApplyIntensity(AudioSource& source, float p) const {
    source.SetPitch(pitchRange.Evaluate(p));
    source.SetVolume(volumeRange.Evaluate(p));
}

void MotionToSound::Activate() {
    active = true;
}

void MotionToSound::RecordMotion(float motion, bool suddenChange) {
    if (!active) return;
    AudioSource* source = RequireSource();
    if (!source) return;
    // Growth is per call, not per second, so the thresholds depend on how often the caller
    // reports. A shrinking value gives a negative d and counts as no growth.
    const float d = motion - lastMotionValue;
    const float now = Time::GetTime();
    if (d > minimumMotionThreshold) {
        if (suddenChange) {
            source->Stop();
            source->Play();
        } else if (!source->IsPlaying()) {
            source->Play();
        }
        // With the default maximum of 0.05, a growth of 0.02 gives 0.4, and 0.05 or more gives 1.
        const float p = std::clamp(d / maximumChangeInMotion, 0.0f, 1.0f);
        if (d > lastHighestMotionDelta) {
            ApplyIntensity(*source, p);
            sfxLastIncreaseTime = now;
            // After a growth of 0.04, one of 0.02 leaves pitch and volume alone until the lowering
            // delay has passed since that peak.
            lastHighestMotionDelta = d;
        } else if (now > sfxLastIncreaseTime + minimumTimeToLowerPitchVolume) {
            ApplyIntensity(*source, p);
            // Forgetting the peak lets the next positive growth count as a new one and restart the
            // delay.
            lastHighestMotionDelta = 0;
        }
        sfxLastPlayTime = now;
    } else if (now > sfxLastPlayTime + minimumTimeToStop && source->IsPlaying()) {
        source->Stop();
    }
    // Updated below the threshold too, so slow creep does not add up: steps of 0.008 stay under
    // the default 0.01 however many there are.
    lastMotionValue = motion;
    lastMotionDelta = d;
}

void MotionToSound::End(bool silent) {
    if (AudioSource* source = RequireSource(); source && source->IsPlaying()) source->Stop();
    if (!silent && endClip) {
        const float volume = endClipVolume.GetRandomValue();
        const float pitch = endClipPitch.GetRandomValue();
        SFXPlayer::Play(endClip.Get(), volume, pitch);
    }
    // The next session measures its first value from zero.
    lastMotionValue = 0;
    lastMotionDelta = 0;
    lastHighestMotionDelta = 0;
    active = false;
}

}  // namespace nw
