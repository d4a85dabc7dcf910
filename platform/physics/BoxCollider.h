#pragma once
// A box-shaped collider.

#include "platform/physics/Collider.h"

namespace nw {

class BoxCollider final : public Collider {
public:
    // Full edge lengths in the entity's local space (each finite and >= 0), scaled by the
    // entity's lossy scale.
    const Vector3& GetSize() const { return size_; }
    void SetSize(const Vector3& size);

protected:
    bool FillShape(ColliderDesc& desc, const Vector3& scale, std::string& error) const override;
    Vector3 GetLocalExtents(const Vector3& scale) const override;

private:
    friend void RegisterPhysicsTypes();
    Vector3 size_{1.0f};
};

}  // namespace nw
