#pragma once
// Base of the collider components. A collider is part of the nearest active and enabled
// Rigidbody on its entity or its parents, or static when there is none. Its physics layer is
// its own entity's layer (re-read every physics step), its size follows the entity's scale.
// It enters the physics world while active and enabled; trigger call-backs of its overlaps go to
// the components of its entity (see PhysicsSubsystem).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/BodyHandle.h"
#include "platform/physics/ColliderDesc.h"
#include "platform/physics/ColliderHandle.h"
#include "platform/physics/PhysicsBounds.h"
#include "platform/physics/PhysicsPose.h"

namespace nw {

class Entity;
class Rigidbody;

class Collider : public Component {
public:
    // A trigger reports overlaps through OnTriggerEnter/Stay/Exit and never pushes anything.
    bool IsTrigger() const { return isTrigger_; }
    // Switches between solid and trigger; the world collider is rebuilt.
    void SetIsTrigger(bool trigger);
    // Offset of the shape's centre in the entity's local space (scaled with the entity).
    const Vector3& GetCenter() const { return center_; }
    void SetCenter(const Vector3& center);
    // The Rigidbody this collider moves with: the nearest active and enabled one on its entity
    // or its parents; nullptr for a static collider. Remembered until a Rigidbody appears, is
    // enabled or disabled, or the entities between this one and the body change.
    Rigidbody* GetAttachedRigidbody() const;
    // World axis-aligned box around the shape at the entity's current pose and scale.
    PhysicsBounds GetBounds() const;
    // True while the collider takes part in the physics world (active, enabled, valid shape),
    // once pending changes are applied (during trigger delivery: as the world still is).
    bool IsInWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Fills the shape part of desc (shape, size or radius, height, axis) for the entity's
    // absolute lossy scale; false with a reason when the fields are invalid.
    virtual bool FillShape(ColliderDesc& desc, const Vector3& scale, std::string& error) const = 0;
    // Half size of the shape along its own frame's axes, for the absolute lossy scale.
    virtual Vector3 GetLocalExtents(const Vector3& scale) const = 0;
    // Asks for the world collider to be rebuilt after a change of the shape's fields.
    void MarkShapeChanged();

private:
    friend class PhysicsSubsystem;
    friend class Rigidbody;
    friend void RegisterPhysicsTypes();

    // Whether the remembered answer of GetAttachedRigidbody still holds.
    bool AttachmentHolds() const;

    // Moves on whenever a Rigidbody is made, enabled or disabled anywhere.
    static inline std::uint64_t rigidbodyEpoch_ = 1;

    bool isTrigger_ = false;
    Vector3 center_{0.0f};

    // World state, kept by PhysicsSubsystem.
    ColliderHandle handle_;
    Ref<Rigidbody> body_;    // the Rigidbody it is part of in the world, empty when static
    BodyHandle bodyHandle_;  // that Rigidbody's world body when attached
    PhysicsPose pose_;       // last pose given to the world (relative to the body, or world)
    Vector3 scale_{1.0f};    // lossy scale the shape was built for
    int layer_ = 0;          // layer given to the world
    bool worldTrigger_ = false;
    bool registered_ = false;
    // handle_ as last found valid, at this world object change count (PhysicsSubsystem::IsLive).
    ColliderHandle liveHandle_;
    std::uint64_t liveAt_ = ~0ull;
    bool shapeChanged_ = false;
    bool failed_ = false;  // the fields were refused; retried after a change

    // GetAttachedRigidbody's last answer, found at rigidbodyEpoch_ attachedEpoch_ along the
    // entities attachedChain_ (this one up to the body's, or to the root when there is none).
    mutable Ref<Rigidbody> attached_;
    mutable std::vector<Ref<Entity>> attachedChain_;
    mutable std::uint64_t attachedEpoch_ = 0;
};

}  // namespace nw
