#include "game/guards/DistractionObserver.h"

#include "game/guards/Distraction.h"
#include "game/guards/ZFieldOfView.h"
#include "platform/core/Entity.h"

namespace nw {

void DistractionObserver::OnSightEnter(Entity* entity) {
    if (!entity) return;
    if (Distraction* d = entity->GetComponent<Distraction>()) d->RegisterDistractable(this);
}

void DistractionObserver::OnSightExit(Entity* entity) {
    if (!entity) return;
    if (Distraction* d = entity->GetComponent<Distraction>()) d->UnRegisterDistractable(this);
}

void DistractionObserver::OnEnable() {
    ZFieldOfView* cone = vision.Get();
    if (!cone) return;
    // The connections remember the cone listened to, so that a later change of the field
    // cannot leave listeners behind.
    enterConnection_ = cone->OnSightEnter.Connect(this, [this](Entity* e) { OnSightEnter(e); });
    exitConnection_ = cone->OnSightExit.Connect(this, [this](Entity* e) { OnSightExit(e); });
}

void DistractionObserver::OnDisable() {
    enterConnection_.Disconnect();
    exitConnection_.Disconnect();
}

}  // namespace nw
