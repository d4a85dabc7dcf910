#pragma once
// A capsule-shaped collider: a cylinder with half-sphere caps along one local axis.

#include "platform/physics/Collider.h"

namespace nw {

class CapsuleCollider final : public Collider {
public:
    // Radius (finite and > 0), scaled by the larger absolute scale of the two cross axes.
    float GetRadius() const { return radius_; }
    void SetRadius(float radius);
    // Total height including both caps (finite and >= 0), scaled by the axis' scale; below
    // twice the radius the capsule is a sphere.
    float GetHeight() const { return height_; }
    void SetHeight(float height);
    // Local axis the height runs along: 0 = X, 1 = Y, 2 = Z.
    int GetDirection() const { return direction_; }
    void SetDirection(int direction);

protected:
    bool FillShape(ColliderDesc& desc, const Vector3& scale, std::string& error) const override;
    Vector3 GetLocalExtents(const Vector3& scale) const override;

private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace nw
