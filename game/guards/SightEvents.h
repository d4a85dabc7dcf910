#pragma once
// The events of the game's vision cone: each carries the entity that came into or went out of
// sight. Only run-time listeners are added to them; level data cannot bind these.

#include "platform/core/GameEvent.h"

namespace nw {

class Entity;

// Raised with an entity that came into sight.
using OnSightEnterEvent = GameEventT<Entity*>;
// Raised with an entity that went out of sight.
using OnSightExitEvent = GameEventT<Entity*>;

}  // namespace nw
