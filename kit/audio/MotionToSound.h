#pragma once
// Turns a growing motion value (a distance travelled, an angle turned) into a looping sound
// on the entity's audio source: it starts when the value grows faster than a threshold, its
// pitch and volume rise at once with faster growth and fall back only after a while without
// a new peak, and it stops shortly after the growth ends.

#include "kit/utilities/FloatRange.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class MotionToSound : public Component {
public:
    // Looks up the entity's audio source and checks the tuning read from level data.
    void Awake() override;

    // Starts reacting to RecordMotion.
    void Activate();
    // Feeds the current motion value; with suddenChange a sound that plays restarts. Does
    // nothing until Activate.
    void RecordMotion(float motion, bool suddenChange);
    // Stops the loop; unless silent, plays endClip (when set) through SFXPlayer with a random
    // volume of endClipVolume and pitch of endClipPitch. Forgets the motion and deactivates.
    void End(bool silent);
    // True between Activate and End.
    bool IsActive() const { return active; }

private:
    friend void RegisterKitAudioTypes();

    // The source, looked up again when missing; null (with an Error line) when there is none.
    AudioSource* RequireSource();
    // Sets the source's pitch and volume for the growth fraction p (0..1).
    void ApplyIntensity(AudioSource& source, float p) const;

    float minimumMotionThreshold = 0.01f;
    float minimumTimeToStop = 0.1f;
    FloatRange pitchRange{1, 1.5f};
    FloatRange volumeRange{0.3f, 1};
    float maximumChangeInMotion = 0.05f;
    float minimumTimeToLowerPitchVolume = 0.1f;
    Ref<AudioClip> endClip;
    FloatRange endClipVolume{1, 1};
    FloatRange endClipPitch{1, 1};
    Ref<AudioSource> myAS;
    bool active = false;
    float lastMotionValue = 0;
    float lastMotionDelta = 0;
    float lastHighestMotionDelta = 0;
    float sfxLastPlayTime = 0;
    float sfxLastIncreaseTime = 0;
};

}  // namespace nw
