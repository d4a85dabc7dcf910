#include "game/hacking/EnemyKillerTrigger.h"

#include "game/guards/Enemy.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace nw {

void EnemyKillerTrigger::OnEnable() {
    if (CustomTrigger* zone = trigger.Get()) {
        enterConnection_ = zone->OnEnter.Connect(this, [this](Collider* c) { OnEnemyEnter(c); });
    }
}

void EnemyKillerTrigger::OnDisable() {
    enterConnection_.Disconnect();
}

void EnemyKillerTrigger::OnEnemyEnter(Collider* collider) {
    Enemy* enemy = collider ? collider->GetEntity().GetComponent<Enemy>() : nullptr;
    if (enemy) enemy->Die(GetEntity().GetName());
}

}  // namespace nw
