#include "game/guards/DistractionListener.h"

#include "game/guards/CustomTrigger.h"
#include "game/guards/Distraction.h"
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
    // The trigger listened to is remembered, so that a later change of the field cannot leave
    // listeners behind.
    listenedTrigger_ = trigger;
    enterToken_ = trigger->OnEnter.AddListener(this, [this](Collider* c) { OnHearingEnter(c); });
    exitToken_ = trigger->OnExit.AddListener(this, [this](Collider* c) { OnHearingExit(c); });
}

void DistractionListener::OnDisable() {
    if (CustomTrigger* trigger = listenedTrigger_.Get()) {
        trigger->OnEnter.RemoveListener(enterToken_);
        trigger->OnExit.RemoveListener(exitToken_);
    }
    listenedTrigger_.Reset();
}

}  // namespace nw
