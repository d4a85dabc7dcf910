#pragma once
// Settings of the music player: the default track's start point, volume and fade, the volume
// scale and the first-run mute state.

#include <cstdint>
#include <string>

#include "kit/core/SettingsModule.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace nw {

class MusicPlayerSettings : public SettingsModule {
public:
    // Where, relative to the centre scene, the default track starts.
    enum class PlayPoint : std::int32_t {
        Before = 0,
        BeforeOrAt = 1,
        At = 2,
        AtOrAfter = 3,
        After = 4
    };

    // The music player runs.
    bool Enabled = true;
    // Track played by PlayDefault and started automatically; empty for none.
    Ref<AudioClip> DefaultTrack;
    // Build index of the scene around which the default track starts; -1: at the first scene
    // loaded; below -1: never automatically.
    int DefaultTrackCenterScene = -1;
    // Start point of the default track relative to DefaultTrackCenterScene.
    PlayPoint DefaultTackPlayPointAroundScene = PlayPoint::At;
    // Volume of the default track.
    float DefaultTrackStartVolume = 1;
    // Fade-in of the default track, in seconds.
    float DefaultTrackFadeInDuration = 0;
    // Factor applied to every track's volume.
    float VolumeScale = 1;
    // Mute state on a first run (before anything is stored).
    bool MutedByDefault = false;

    // 4.
    int Order() const override { return 4; }
    // "Music Player".
    std::string GetName() const override { return "Music Player"; }
    // "Play music tracks, fade between them and control volume and mute state."
    std::string GetDescription() const override {
        return "Play music tracks, fade between them and control volume and mute state.";
    }
};

}  // namespace nw
