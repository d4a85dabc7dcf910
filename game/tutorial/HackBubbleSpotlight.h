#pragma once
// Aims a casual-kit tutorial step at a device's hack bubble, which only exists once the hack is
// offered (the bubble comes from the level's pool of hacking panels). When the device first
// holds a panel, the step is given the bubble to lift and the bubble's button to point at, and
// OnBubbleShown is raised, which the step's execution can wait for. While that step is the
// cycle's current one the hand follows the button as the panel follows the device.

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw::casual {
class TutorialCycle;
}

namespace nw {

class Hackable;
class HackingUIPanel;

class HackBubbleSpotlight : public Component {
public:
    Ref<Hackable> hackable;
    Ref<casual::TutorialCycle> cycle;
    // The step aimed at the bubble.
    int stepIndex = 0;
    // Raised when the device starts holding a panel (after the step has been aimed).
    GameEvent OnBubbleShown;

    void LateUpdate() override;

private:
    void Aim(HackingUIPanel& panel);
    Ref<HackingUIPanel> aimedPanel_;
};

}  // namespace nw
