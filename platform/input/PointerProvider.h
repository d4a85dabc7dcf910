#pragma once
// Where the input subsystem gets pointer events from: a front end or an input script.

#include <vector>

#include "platform/input/PointerEvent.h"

namespace nw {

class PointerProvider {
public:
    virtual ~PointerProvider() = default;
    // Called once per frame, at its start, with the run time in seconds (unscaled: it goes on
    // while the game is paused): appends
    // the events that are due, in order.
    virtual void CollectEvents(double gameTime, std::vector<PointerEvent>& out) = 0;
};

}  // namespace nw
