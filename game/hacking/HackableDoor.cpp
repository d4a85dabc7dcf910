#include "game/hacking/HackableDoor.h"

#include <string>

#include "kit/motion/Yielders.h"
#include "platform/animation/Animator.h"
#include "platform/core/Entity.h"
#include "platform/ui/Text.h"

namespace nw {

void HackableDoor::HackAction() {
    Hackable::HackAction();
    if (Animator* animator = doorAnimator.Get()) animator->SetTrigger("Open");
    if (!autoClose) return;
    StopRoutine(countDown_);
    countDown_ = StartRoutine(C_CountDown(), "C_CountDown");
}

Routine HackableDoor::C_CountDown() {
    remainingDuration = static_cast<int>(remainOpenDuration);
    if (Text* label = counterText.Get()) label->GetEntity().SetActive(true);
    for (int i = 0; static_cast<float>(i) < remainOpenDuration; ++i) {
        if (Text* label = counterText.Get()) label->SetText(std::to_string(remainingDuration));
        --remainingDuration;
        co_await Yielders::GetWaitForSeconds(1);
    }
    if (Text* label = counterText.Get()) label->GetEntity().SetActive(false);
    if (Animator* animator = doorAnimator.Get()) animator->SetTrigger("Close");
    // Something else (autoTurnOffDuration, level data) may have turned the door off during
    // the countdown; a second turn-off would raise OnTurnedOff twice.
    if (IsHacked()) TurnOff();
}

}  // namespace nw
