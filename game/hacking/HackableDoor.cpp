#include "game/hacking/HackableDoor.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
    // Whole seconds, saturated at the int range: a duration beyond it (1e38) keeps the door
    // open for good instead of overflowing the counter.
    constexpr float kIntRange = 2147483648.0f;
    const float duration = std::min(remainOpenDuration, kIntRange);
    const int steps = duration >= kIntRange ? std::numeric_limits<int>::max()
                                            : static_cast<int>(std::ceil(std::max(duration, 0.0f)));
    remainingDuration =
        duration >= kIntRange ? std::numeric_limits<int>::max() : static_cast<int>(duration);
    if (Text* label = counterText.Get()) label->GetEntity().SetActive(true);
    for (int i = 0; i < steps; ++i) {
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
