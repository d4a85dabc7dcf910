#pragma once
// Where the input subsystem gets pointer events from: a front end or an input script.

#include <vector>

#include "platform/input/PointerEvent.h"

namespace nw {

class PointerProvider {
public:
    virtual ~PointerProvider() = default;
    // Called once per frame, at its start, with the frame's game time in seconds: appends
    // the events that are due, in order.
    virtual void CollectEvents(double gameTime, std::vector<PointerEvent>& out) = 0;
};

}  // namespace nw
