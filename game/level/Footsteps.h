#pragma once
// Footsteps of the player: while the player on the same entity runs (the joystick is
// deflected, it may move and it lives) a step sound plays through the sound-effects player
// every stepInterval seconds of game time, the first one half an interval after it starts
// running, each at a fresh volume and pitch from its ranges.

#include "kit/utilities/FloatRange.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Player;

class Footsteps : public Component {
public:
    // The step sound.
    Ref<AudioClip> footstepClip;
    // Seconds between two steps while running; 0 or less plays none.
    float stepInterval = 0.3f;
    FloatRange volumeRange{0.2f, 0.3f};
    FloatRange pitchRange{0.9f, 1.1f};

    // Finds the player on the entity.
    void Awake() override;
    // Counts the running time and plays the steps that fall due.
    void Update() override;

    // Steps played so far (tests).
    int GetStepCount() const { return steps_; }

private:
    Ref<Player> player_;
    float untilNextStep_ = 0;
    bool running_ = false;
    int steps_ = 0;
};

}  // namespace nw
