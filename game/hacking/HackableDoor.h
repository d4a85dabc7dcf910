#pragma once
// A door the player hacks open. On hack its animator receives "Open"; with autoClose the door
// counts remainOpenDuration down on its label, one whole second per step, then receives
// "Close" and turns itself off (offering the hack again). Without autoClose it stays open.

#include "game/hacking/Hackable.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Animator;
class Text;

class HackableDoor : public Hackable {
public:
    // The number currently shown on the countdown label.
    int GetRemainingDuration() const { return remainingDuration; }
    // Frame routine "C_CountDown": shows the countdown, then closes the door and turns it off.
    Routine C_CountDown();

protected:
    // Base action, then "Open" and, with autoClose, the countdown.
    void HackAction() override;

private:
    friend void RegisterHackableDeviceTypes();

    Ref<Animator> doorAnimator;
    bool autoClose = false;
    float remainOpenDuration = 0;
    Ref<Text> counterText;
    int remainingDuration = 0;

    RoutineHandle countDown_;
};

}  // namespace nw
