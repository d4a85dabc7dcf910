/*
 * Makes CustomTrigger known to the type registry with its three events and its layer mask, after
 * the core and physics types it relies on; repeated calls return at the flag.
 */
#include "game/triggers/GameTriggersTypes.h"

#include "game/triggers/CustomTrigger.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace nw {

void RegisterGameTriggersTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The trigger events carry colliders.
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterType<CustomTrigger, Component>("CustomTrigger")
        .Field("OnEnter", &CustomTrigger::OnEnter)
        .Field("OnStay", &CustomTrigger::OnStay)
        .Field("OnExit", &CustomTrigger::OnExit)
        .Field("layers", &CustomTrigger::layers);
}

}  // namespace nw
