#include "game/guards/DistractionListener.h"

#include "game/guards/Distraction.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace nw {

void DistractionListener::OnHearingEnter(Collider* col) {
    if (!col) return;
    if (Distraction* d = col->GetEntity().GetComponent<Distraction>())
        d->RegisterDistractable(this);
}

void DistractionListener::OnHearingExit(Collider* col) {
    if (!col) return;
    if (Distraction* d = col->GetEntity().GetComponent<Distraction>()) {
        d->UnRegisterDistractable(this);
    }
}

void DistractionListener::OnEnable() {
    CustomTrigger* trigger = hearingTrigger.Get();
    if (!trigger) return;
    // The connections remember the trigger listened to, so that a later change of the field
    // cannot leave listeners behind.
    enterConnection_ = trigger->OnEnter.Connect(this, [this](Collider* c) { OnHearingEnter(c); });
    exitConnection_ = trigger->OnExit.Connect(this, [this](Collider* c) { OnHearingExit(c); });
}

void DistractionListener::OnDisable() {
    enterConnection_.Disconnect();
    exitConnection_.Disconnect();
}

}  // namespace nw
