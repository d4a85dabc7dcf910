#pragma once
// A permanent kill zone for guards: any guard entering its trigger dies.

#include "game/hacking/KillZone.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Collider;
class CustomTrigger;

class EnemyKillerTrigger : public Component {
public:
    // Zone listener: the collider's guard dies by this entity's name; others are ignored.
    void OnEnemyEnter(Collider* collider);

    // Listens to the zone.
    void OnEnable() override;
    // Stops listening to the zone.
    void OnDisable() override;

private:
    friend void RegisterHackableDeviceTypes();

    Ref<CustomTrigger> trigger;

    KillZone killZone_;
};

}  // namespace nw
