#pragma once
// A designer-made sound effect with variations: each play picks one of several clips at
// random and draws its volume, pitch, fade-in and delay from ranges.

#include <vector>

#include "kit/audio/ISFX.h"
#include "kit/utilities/FloatRange.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace nw {

class SFXClips : public ISFX {
public:
    // The clips to choose from.
    std::vector<Ref<AudioClip>> Clips;
    // Volume drawn on each play.
    FloatRange VolumeRange{1, 1};
    // Pitch drawn on each play.
    FloatRange PitchRange{1, 1};
    // Fade-in seconds drawn on each play (0 to 0 unless level data sets it).
    FloatRange FadeInDurationRange;
    // Delay seconds drawn on each play (0 to 0 unless level data sets it).
    FloatRange DelayRange;

    // No clips; volume and pitch 1 to 1.
    SFXClips() = default;
    // clips with the given volume and pitch ranges; no fade-in and no delay.
    SFXClips(std::vector<Ref<AudioClip>> clips, FloatRange volumeRange, FloatRange pitchRange);

    // One of Clips chosen uniformly at random; null, with an Error from "SFX Player", when
    // there are none.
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
