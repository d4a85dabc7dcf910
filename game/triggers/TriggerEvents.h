#pragma once
// The events of trigger volumes: each carries the other collider (the one that entered, stays
// in or left the volume). Level data may bind listeners to them.

#include "platform/core/GameEvent.h"

namespace nw {

class Collider;

// Raised when an accepted collider enters a volume.
using TriggerEnterEvent = GameEventT<Collider*>;
// Raised on each physics step for an accepted collider inside a volume.
using TriggerStayEvent = GameEventT<Collider*>;
// Raised when an accepted collider leaves a volume.
using TriggerExitEvent = GameEventT<Collider*>;

}  // namespace nw
