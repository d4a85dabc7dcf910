#pragma once
// The lights of a frame reduced to what the world shader takes: ambient, one sun and a few
// local (point and spot) lights.

#include "platform/base/Math.h"

namespace nw {

// Lighting of one frame, gathered from the render world's active lights.
struct SceneLighting {
    // Most local lights the shader adds up; further ones are left out.
    static constexpr int kMaxLocalLights = 8;

    struct LocalLight {
        Vector3 position{0.0f};
        float range = 10;
        // Colour times intensity.
        Vector3 color{0.0f};
        // Cosine of half the spot angle; -2 for a point light (lights every direction).
        float spotCosine = -2;
        // Direction the spot shines along.
        Vector3 direction{0, 0, 1};
    };

    Vector3 ambient{0.3f};
    // Unit vector toward the sun (opposite its rays) and its colour times intensity.
    Vector3 sunDirection{0, 1, 0};
    Vector3 sunColor{0.0f};
    LocalLight localLights[kMaxLocalLights];
    int localLightCount = 0;

    // The lighting of the active lights: the brightest directional light is the sun (its
    // colour is what an alarm flashes); without any, a brighter ambient keeps the scene legible.
    static SceneLighting Gather();
};

}  // namespace nw
