/*
 * Turns the entity by rate times frame time: 90 at 0.02 seconds gives 1.8 degrees.
 */
#include "game/guards/Rotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nw {

void Rotator::Update() {
    if (EulerAngles == Vector3(0)) return;
    GetTransform().Rotate(EulerAngles * Time::GetDeltaTime(), Space::Self);
}

}  // namespace nw
