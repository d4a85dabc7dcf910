/*
 * Chooses a clip and draws each playing value independently, with no memory of earlier plays, so
 * the same clip can come up twice in a row and with any volume or pitch from the ranges.
 */
#include "kit/audio/SFXClips.h"

#include <utility>

#include "kit/core/VelnoDebugger.h"
#include "platform/base/Random.h"

namespace nw {

SFXClips::SFXClips(std::vector<Ref<AudioClip>> clips, FloatRange volumeRange, FloatRange pitchRange)
    : Clips(std::move(clips)), VolumeRange(volumeRange), PitchRange(pitchRange) {}

AudioClip* SFXClips::GetClip() const {
    if (Clips.empty()) {
        // Indexing an empty list would read past it; the sound then plays without a clip.
        VelnoDebugger::Log("SFX Player",
                           "The sound effect has no clips to choose from; add at least one clip "
                           "to its Clips list.",
                           VelnoDebugger::LogType::Error);
        return nullptr;
    }
    // The upper bound must be exclusive, as the result is used as an index unchecked: three clips
    // give 0, 1 or 2.
    const int index = Random::Range(0, static_cast<int>(Clips.size()));
    return Clips[static_cast<std::size_t>(index)].Get();
}

float SFXClips::GetVolume() const {
    return VolumeRange.GetRandomValue();
}

float SFXClips::GetPitch() const {
    return PitchRange.GetRandomValue();
}

float SFXClips::GetFadeInDuration() const {
    return FadeInDurationRange.GetRandomValue();
}

float SFXClips::GetDelay() const {
    return DelayRange.GetRandomValue();
}

}  // namespace nw
