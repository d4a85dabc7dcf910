#pragma once
// One live particle of a particle system, in world space.

#include "platform/base/Math.h"

namespace nw {

struct Particle {
    Vector3 position{0.0f};
    // World units per second.
    Vector3 velocity{0.0f};
    Color color;
    // Diameter in world units.
    float size = 1;
    // Seconds lived so far, and in total; a renderer may fade by age / lifetime.
    float age = 0;
    float lifetime = 1;
};

}  // namespace nw
