#pragma once
// The receiving end of distractions (base of DistractionListener and DistractionObserver): a
// distraction that takes it calls StartDistraction, and StopDistraciton when it is over. The
// owner (a guard) reacts through the two events.

#include "game/guards/OnDistractEvent.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"

namespace nw {

class Distraction;

class Distractable : public Component {
public:
    // Raised when a distraction takes this distractable.
    OnDistractEvent OnDistract;
    // Raised when the distraction that took it ends.
    GameEvent OnDistractEnd;

    // Raises OnDistract with (distractor, run).
    void StartDistraction(Distraction* distractor, bool run);
    // Raises OnDistractEnd.
    void StopDistraciton();
};

}  // namespace nw
