/*
 * Forwards both calls straight to the events, keeping no record of who distracts.
 */
#include "game/guards/Distractable.h"

#include "game/guards/Distraction.h"

namespace nw {

void Distractable::StartDistraction(Distraction* distractor, bool run) {
    OnDistract.Invoke(distractor, run);
}

void Distractable::StopDistraciton() {
    OnDistractEnd.Invoke();
}

}  // namespace nw
