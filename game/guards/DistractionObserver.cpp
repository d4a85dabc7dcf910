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
    // The cone listened to is remembered, so that a later change of the field cannot leave
    // listeners behind.
    listenedVision_ = cone;
    enterToken_ = cone->OnSightEnter.AddListener(this, [this](Entity* e) { OnSightEnter(e); });
    exitToken_ = cone->OnSightExit.AddListener(this, [this](Entity* e) { OnSightExit(e); });
}

void DistractionObserver::OnDisable() {
    if (ZFieldOfView* cone = listenedVision_.Get()) {
        cone->OnSightEnter.RemoveListener(enterToken_);
        cone->OnSightExit.RemoveListener(exitToken_);
    }
    listenedVision_.Reset();
}

}  // namespace nw
