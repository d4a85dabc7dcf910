#pragma once
// A light source for the back end: kind, colour, intensity, range and spot angle. In level
// data the kind is "lightType" (as "type" names the component); SetIntensity and SetRange
// may be called from data.

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/render/LightType.h"

namespace nw {

class Light : public Component {
public:
    // Leaves the render world (also when destroyed without OnDisable).
    ~Light() override;

    // Kind of light.
    LightType GetType() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    // Colour of the light (white by default).
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float GetIntensity() const { return intensity_; }
    // Brightness factor; negative values are clamped to 0.
    void SetIntensity(float intensity);
    // Reach in world units of point and spot lights.
    float GetRange() const { return range_; }
    // Negative values are clamped to 0.
    void SetRange(float range);
    // Full opening angle in degrees of spot lights.
    float GetSpotAngle() const { return spotAngle_; }
    // Clamped to 1..179 degrees.
    void SetSpotAngle(float degrees);

    // Registers with the render world (subclasses overriding these must call them).
    void OnEnable() override;
    // Leaves the render world.
    void OnDisable() override;

private:
    friend void RegisterRenderTypes();

    LightType type_ = LightType::Point;
    Color color_;
    float intensity_ = 1;
    float range_ = 10;
    float spotAngle_ = 30;
};

}  // namespace nw
