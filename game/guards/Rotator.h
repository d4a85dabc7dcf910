#pragma once
// Spins its entity at a constant rate about its own axes while enabled (car wheels).

#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace nw {

class Rotator : public Component {
public:
    // Rotation rates in degrees per second about the entity's own x, y and z axes.
    Vector3 EulerAngles{0};

    // Rotates by EulerAngles times the frame time about the local axes.
    void Update() override;
};

}  // namespace nw
