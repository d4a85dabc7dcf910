#pragma once
// The kit's wrapper of one platform audio source on the same entity: plays a clip under an
// id with an optional delayed start and eased fade-in, fades the volume out and back in,
// stops at once or after an eased fade-out, and reports completion and stops by id. The
// sound-effects and music players play all their sounds through it.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class VelnoAudioSource : public Component {
public:
    // A non-looping sound ended by itself; carries its id.
    IntEvent OnCompleted;
    // The sound was stopped, at once or at the end of a fade-out; carries its id.
    IntEvent OnStopped;
    // A fade-out stop began; carries the id and the fade-out duration in seconds.
    IntFloatEvent OnStartedStopping;

    // Looks up the entity's platform audio source when none is set.
    void Awake() override;

    // Abandons whatever this source was doing (no events), then plays clip under id at volume
    // and pitch: after delay seconds (at once below 0.001), fading in from 0 over
    // fadeInDuration after the delay (no fade at 0.001 or less). A non-looping sound raises
    // OnCompleted once delay plus the clip's nominal length has passed and the source has
    // fallen silent; without a clip that is after the delay alone (next frame without one).
    void Play(AudioClip* clip, int id, bool loop = false, float volume = 1, float pitch = 1,
              float fadeInDuration = 0, float delay = 0);
    // Abandons every running wait and fade; below 0.001 s stops now, clears the clip and
    // raises OnStopped, otherwise raises OnStartedStopping at once and fades the volume to 0
    // over fadeOutDuration before stopping the same way.
    void Stop(float fadeOutDuration = 0);
    // Replaces a running volume fade with one from the current volume to 0 after delay; the
    // sound keeps playing silently.
    void FadeOutVolume(float duration, float delay = 0);
    // Replaces a running volume fade with one from the current volume to the volume given
    // to the last Play, after delay.
    void FadeInVolume(float duration, float delay = 0);
    // Id given to the last Play (0 before any).
    int GetAudioID() const { return curAudioId; }
    // The platform source's mute flag: a muted sound plays and completes silently.
    bool IsMuted() const;
    void SetIsMuted(bool muted);
    // The platform source played, or null when the entity has none.
    AudioSource* GetAudioSource() const { return myAS.Get(); }

private:
    friend void RegisterKitAudioTypes();

    // Waits delay seconds, then starts the source.
    Routine PlayingDelayed(float delay);
    // Waits seconds, then every frame until the source is silent; clears the clip and raises
    // OnCompleted.
    Routine WaitingUntilFinished(float seconds);
    // After delay, eases the volume from startVolume to finalVolume over duration, ending on
    // exactly finalVolume.
    Routine FadingVolume(float startVolume, float finalVolume, float duration, float delay);
    // Eases the current volume to 0 over duration, then stops at once.
    Routine FadeOutStop(float duration);
    // Stops every routine of this component and forgets their handles.
    void StopEveryRoutine();
    // The source, with an Error line naming the entity when it has none.
    AudioSource* RequireSource();

    Ref<AudioSource> myAS;
    int curAudioId = 0;
    float curTargetVolume = 0;
    RoutineHandle waitingUntilFinishedEnum;
    RoutineHandle fadingOutStopEnum;
    RoutineHandle volumeFadingEnum;
    RoutineHandle playingDelayedEnum;
};

}  // namespace nw
