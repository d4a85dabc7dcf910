#pragma once
// A designer-made sound effect: one clip and ranges from which each play draws its volume,
// pitch, fade-in and delay.

#include "kit/audio/ISFX.h"
#include "kit/utilities/FloatRange.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace nw {

class SFXClip : public ISFX {
public:
    // The clip played; empty for none.
    Ref<AudioClip> Clip;
    // Volume drawn on each play.
    FloatRange VolumeRange{1, 1};
    // Pitch drawn on each play.
    FloatRange PitchRange{1, 1};
    // Fade-in seconds drawn on each play (0 to 0 unless level data sets it).
    FloatRange FadeInDurationRange;
    // Delay seconds drawn on each play (0 to 0 unless level data sets it).
    FloatRange DelayRange;

    // No clip; volume and pitch 1 to 1.
    SFXClip() = default;
    // clip with the given volume and pitch ranges; no fade-in and no delay.
    SFXClip(AudioClip* clip, FloatRange volumeRange, FloatRange pitchRange);

    // Clip.
    AudioClip* GetClip() const override;
    // A fresh random value of VolumeRange.
    float GetVolume() const override;
    // A fresh random value of PitchRange.
    float GetPitch() const override;
    // A fresh random value of FadeInDurationRange.
    float GetFadeInDuration() const override;
    // A fresh random value of DelayRange.
    float GetDelay() const override;
};

}  // namespace nw
