/*
 * Hands out the clip of one sound effect and draws its other values anew on every getter call, so
 * two calls to GetVolume for one play may give different volumes.
 */
#include "kit/audio/SFXClip.h"

namespace nw {

SFXClip::SFXClip(AudioClip* clip, FloatRange volumeRange, FloatRange pitchRange)
    : Clip(clip), VolumeRange(volumeRange), PitchRange(pitchRange) {}

AudioClip* SFXClip::GetClip() const {
    return Clip.Get();
}

float SFXClip::GetVolume() const {
    return VolumeRange.GetRandomValue();
}

float SFXClip::GetPitch() const {
    return PitchRange.GetRandomValue();
}

float SFXClip::GetFadeInDuration() const {
    return FadeInDurationRange.GetRandomValue();
}

float SFXClip::GetDelay() const {
    return DelayRange.GetRandomValue();
}

}  // namespace nw
