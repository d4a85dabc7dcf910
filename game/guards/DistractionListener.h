#pragma once
// A distractable that hears: a collider entering its hearing volume whose entity carries a
// Distraction registers it with that distraction; leaving the volume unregisters it.

#include "game/guards/Distractable.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Collider;
class CustomTrigger;

class DistractionListener : public Distractable {
public:
    // The hearing volume; its layer mask selects the distraction colliders that can be heard.
    Ref<CustomTrigger> hearingTrigger;

    // Registers with the distraction on col's entity, if any.
    void OnHearingEnter(Collider* col);
    // Unregisters from the distraction on col's entity, if any.
    void OnHearingExit(Collider* col);

    // Listens to the hearing volume.
    void OnEnable() override;
    // Stops listening to it.
    void OnDisable() override;

private:
    EventConnection enterConnection_;
    EventConnection exitConnection_;
};

}  // namespace nw
