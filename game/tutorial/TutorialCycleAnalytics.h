#pragma once
// Reports the steps of a casual-kit tutorial cycle to analytics: each step's activation as the
// reporter's tutorial step start and each step's completion as its tutorial step completion,
// under prefix and the cycle's id.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw::casual {
class TutorialCycle;
}

namespace nw {

class TutorialCycleAnalytics : public Component {
public:
    // The cycle reported on; none means the cycle on this entity.
    Ref<casual::TutorialCycle> cycle;
    // The tutorial's name in the events ("tutorial_<prefix>").
    std::string prefix = "main";

    // Listens to the cycle's step events (before the cycle's own start, which may run a step).
    void Awake() override;
};

}  // namespace nw
