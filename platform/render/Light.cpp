#include "platform/render/Light.h"

#include <algorithm>

#include "platform/render/RenderWorld.h"

namespace nw {

Light::~Light() {
    RenderWorld::Get().Remove(*this);
}

void Light::OnEnable() {
    RenderWorld::Get().Add(*this);
}

void Light::OnDisable() {
    RenderWorld::Get().Remove(*this);
}

void Light::SetIntensity(float intensity) {
    intensity_ = std::max(intensity, 0.0f);
}

void Light::SetRange(float range) {
    range_ = std::max(range, 0.0f);
}

void Light::SetSpotAngle(float degrees) {
    spotAngle_ = std::clamp(degrees, 1.0f, 179.0f);
}

}  // namespace nw
