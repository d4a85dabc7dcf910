/*
 * Links a clickable entity to its device; the getter gives null until one is set.
 */
#include "game/hacking/ClickableHackable.h"

#include "game/hacking/Hackable.h"

namespace nw {

void ClickableHackable::SetHackable(Hackable* item) {
    hackable = item;
}

Hackable* ClickableHackable::GetHackableItem() const {
    return hackable.Get();
}

}  // namespace nw
