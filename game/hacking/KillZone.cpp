/*
 * Connects a device's callback to a trigger zone and offers a shared way to kill the guard a
 * collider belongs to.
 */
#include "game/hacking/KillZone.h"

#include "game/guards/Enemy.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace nw {

void KillZone::Listen(const Component& owner, CustomTrigger* zone,
                      std::function<void(Collider*)> onEnter) {
    // A null zone stores an empty connection, so a later Stop has nothing to end.
    connection_ = zone ? zone->OnEnter.Connect(&owner, std::move(onEnter)) : EventConnection();
}

bool KillZone::KillGuard(Collider* collider, const Component& killer) {
    Enemy* enemy = collider ? collider->GetEntity().GetComponent<Enemy>() : nullptr;
    if (!enemy) return false;
    enemy->Die(killer.GetEntity().GetName());
    return true;
}

}  // namespace nw
