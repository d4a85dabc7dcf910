#pragma once
// A hackable device without an action of its own: level data binds its effects to OnHack,
// OnTurnedOff and the other events.

#include "game/hacking/Hackable.h"

namespace nw {

class HackableDynamic : public Hackable {};

}  // namespace nw
