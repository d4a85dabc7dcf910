#include "game/guards/GameGuardsTypes.h"

#include "game/guards/CustomTrigger.h"
#include "game/guards/OverlapBox.h"
#include "game/guards/Rotator.h"
#include "game/guards/TriggerBool.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace nw {

void RegisterGameGuardsTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The trigger events carry colliders and OverlapBox names a physics enumeration.
    RegisterCoreTypes();
    RegisterPhysicsTypes();

    RegisterType<CustomTrigger, Component>("CustomTrigger")
        .Field("OnEnter", &CustomTrigger::OnEnter)
        .Field("OnStay", &CustomTrigger::OnStay)
        .Field("OnExit", &CustomTrigger::OnExit)
        .Field("layers", &CustomTrigger::layers);
    RegisterType<OverlapBox, Component>("OverlapBox")
        .Field("queryTriggerInteraction", &OverlapBox::queryTriggerInteraction);
    RegisterType<Rotator, Component>("Rotator").Field("EulerAngles", &Rotator::EulerAngles);
    RegisterType<TriggerBool>("TriggerBool").Field("trigger", &TriggerBool::trigger);
}

}  // namespace nw
