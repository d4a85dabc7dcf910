#pragma once
// A sphere-shaped collider.

#include "platform/physics/Collider.h"

namespace nw {

class SphereCollider final : public Collider {
public:
    // Radius in the entity's local space (finite and > 0), scaled by the largest absolute
    // component of the entity's lossy scale.
    float GetRadius() const { return radius_; }
    void SetRadius(float radius);

protected:
    bool FillShape(ColliderDesc& desc, const Vector3& scale, std::string& error) const override;
    Vector3 GetLocalExtents(const Vector3& scale) const override;

private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
};

}  // namespace nw
