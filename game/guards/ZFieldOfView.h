#pragma once
// The sight sensor of guards, distraction observers and turrets: the shared cone of
// FieldOfViewBase whose events take run-time listeners only.

#include "game/guards/SightEvents.h"
#include "kit/utilities/FieldOfViewBase.h"

namespace nw {

class ZFieldOfView : public FieldOfViewBase {
public:
    // Raised with an entity in the frame in which a ray first hits it (run-time listeners only).
    OnSightEnterEvent OnSightEnter;
    // Raised with an entity in the first later frame in which no ray hits it.
    OnSightExitEvent OnSightExit;

protected:
    void RaiseSightEnter(Entity& entity) override { OnSightEnter.Invoke(&entity); }
    void RaiseSightExit(Entity& entity) override { OnSightExit.Invoke(&entity); }
    const char* GetConeName() const override { return "ZFieldOfView"; }
};

}  // namespace nw
