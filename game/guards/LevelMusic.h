#pragma once
// The game's music, kept across scene loads in the managers group: the calm track loops in
// every scene through the music player, the alarm track takes over while the active scene's
// alarm sounds (and gives way to the calm one when it is silenced or the level is left), and
// the win and lose stingers play in the music player's overlay slot, above the main track,
// when a level is completed or failed. The music player's mute state silences all of it.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class LevelAlarm;

class LevelMusic : public Component {
public:
    // The main track outside an alarm.
    Ref<AudioClip> calmTrack;
    // The main track while the alarm sounds.
    Ref<AudioClip> alarmTrack;
    // Overlays played once when a level is completed or failed.
    Ref<AudioClip> winStinger;
    Ref<AudioClip> loseStinger;
    // Volume of the main tracks and of the stingers.
    float musicVolume = 0.5f;
    float stingerVolume = 0.8f;
    // Seconds over which one main track fades out and the next fades in.
    float crossfadeDuration = 0.6f;

    // Listens to scene loads and to the level's completion and failure.
    void Start() override;
    // Keeps the main track on the one the alarm state calls for.
    void Update() override;

    // The main track now playing (null before the first frame or without a music player).
    AudioClip* GetCurrentTrack() const { return current_.Get(); }

private:
    void PlayStinger(AudioClip* stinger);
    // The active scene's alarm, looked up once per scene.
    LevelAlarm* FindAlarm();

    Ref<AudioClip> current_;
    int trackId_ = -1;
    Ref<LevelAlarm> alarm_;
    bool alarmLookedUp_ = false;
};

}  // namespace nw
