/*
 * Kills guards entering a trigger, passing each collider to KillZone; listening lasts only while
 * the component is enabled, and this component is named as the killer.
 */
#include "game/hacking/EnemyKillerTrigger.h"

#include "game/triggers/CustomTrigger.h"

namespace nw {

void EnemyKillerTrigger::OnEnable() {
    killZone_.Listen(*this, trigger.Get(), [this](Collider* c) { OnEnemyEnter(c); });
}

void EnemyKillerTrigger::OnDisable() {
    killZone_.Stop();
}

void EnemyKillerTrigger::OnEnemyEnter(Collider* collider) {
    KillZone::KillGuard(collider, *this);
}

}  // namespace nw
