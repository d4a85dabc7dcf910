#pragma once
// The kit's vision cone (registered as "KitZFieldOfView"): the shared cone of FieldOfViewBase
// whose two events can be bound in level data.

#include "kit/utilities/FieldOfViewBase.h"
#include "platform/core/GameEvent.h"

namespace nw::kit {

class ZFieldOfView : public FieldOfViewBase {
public:
    // Raised with an entity in the frame in which a ray first hits it.
    EntityEvent OnSightEnter;
    // Raised with an entity in the first later frame in which no ray hits it.
    EntityEvent OnSightExit;

protected:
    void RaiseSightEnter(Entity& entity) override { OnSightEnter.Invoke(&entity); }
    void RaiseSightExit(Entity& entity) override { OnSightExit.Invoke(&entity); }
    const char* GetConeName() const override { return "KitZFieldOfView"; }
};

}  // namespace nw::kit
