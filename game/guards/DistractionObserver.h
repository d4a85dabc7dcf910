#pragma once
// A distractable that sees: an entity coming into its vision cone that carries a Distraction
// registers it with that distraction; going out of sight unregisters it. A guard owns one.

#include "game/guards/Distractable.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Entity;
class ZFieldOfView;

class DistractionObserver : public Distractable {
public:
    // The cone; its detectable layers must include those of the distractions to be seen.
    Ref<ZFieldOfView> vision;

    // Registers with the distraction on entity, if any.
    void OnSightEnter(Entity* entity);
    // Unregisters from the distraction on entity, if any.
    void OnSightExit(Entity* entity);

    // Listens to the cone.
    void OnEnable() override;
    // Stops listening to it.
    void OnDisable() override;

private:
    EventConnection enterConnection_;
    EventConnection exitConnection_;
};

}  // namespace nw
