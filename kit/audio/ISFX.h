#pragma once
// A sound-effect description that SFXPlayer can play: a clip and the values to play it with.

namespace nw {

class AudioClip;

class ISFX {
public:
    virtual ~ISFX() = default;

    // The clip to play; may be null (the sound then completes without being heard).
    virtual AudioClip* GetClip() const = 0;
    // Volume before the player's volume scale.
    virtual float GetVolume() const = 0;
    // Playback speed factor.
    virtual float GetPitch() const = 0;
    // Seconds over which the sound fades in after its delay.
    virtual float GetFadeInDuration() const = 0;
    // Seconds before the sound starts.
    virtual float GetDelay() const = 0;
};

}  // namespace nw
