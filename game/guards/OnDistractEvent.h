#pragma once
// The event a distractable raises when a distraction takes it: the distraction and whether to
// run to it. Level data may bind listeners to it.

#include "platform/core/GameEvent.h"

namespace nw {

class Distraction;

// Raised with (distraction, run).
using OnDistractEvent = GameEventT<Distraction*, bool>;

}  // namespace nw
