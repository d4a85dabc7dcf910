/*
 * Reduces the render world's lights to one sun, an ambient colour and a short array of local
 * lights, in a single walk over the list.
 */
#include "platform/gfx/SceneLighting.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"

namespace nw {

namespace {

Vector3 Radiance(const Light& light) {
    const Color& c = light.GetColor();
    return Vector3(c.r, c.g, c.b) * light.GetIntensity();
}

// The strongest channel counts, so a pure red light rates as high as a white one of equal
// intensity.
float Brightness(const Light& light) {
    const Vector3 r = Radiance(light);
    return std::max({r.x, r.y, r.z});
}

}  // namespace

SceneLighting SceneLighting::Gather() {
    SceneLighting lighting;
    const Light* sun = nullptr;
    for (const Light* light : RenderWorld::Get().GetLights()) {
        if (light->GetType() == LightType::Directional) {
            // The strict comparison keeps the earlier light on a tie.
            if (sun == nullptr || Brightness(*light) > Brightness(*sun)) sun = light;
        } else if (lighting.localLightCount < kMaxLocalLights && light->GetIntensity() > 0) {
            const Transform& t = light->GetTransform();
            LocalLight& local = lighting.localLights[lighting.localLightCount++];
            local.position = t.GetPosition();
            // The lower bound keeps the range above zero.
            local.range = std::max(light->GetRange(), 0.01f);
            local.color = Radiance(*light);
            local.direction = t.GetForward();
            // A spot angle of 60 degrees stores cos(30), about 0.866. No real cosine is as low as
            // -2, so a point light passes any cone test.
            local.spotCosine = light->GetType() == LightType::Spot
                                   ? std::cos(glm::radians(light->GetSpotAngle() * 0.5f))
                                   : -2.0f;
        }
    }
    if (sun != nullptr) {
        lighting.sunDirection = -sun->GetTransform().GetForward();
        // A white sun of intensity 1 gives sunColor 0.75 and ambient 0.28 + 0.07 = 0.35 per
        // channel.
        lighting.sunColor = Radiance(*sun) * 0.75f;
        // A touch of the sun's colour in the ambient makes a colour change read everywhere.
        lighting.ambient = Vector3(0.28f) + Radiance(*sun) * 0.07f;
    } else {
        lighting.ambient = Vector3(0.6f);
    }
    return lighting;
}

}  // namespace nw
