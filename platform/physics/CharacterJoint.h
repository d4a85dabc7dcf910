#pragma once
// A ragdoll joint: joins the Rigidbody on its own entity to connectedBody at an anchor, with
// the twist about axis and the swing away from it limited. The joint exists while this
// component, its own Rigidbody and the connected one are active and enabled; the bodies' poses at
// that moment are its rest pose. Joined bodies do not collide with each other.

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/BodyHandle.h"
#include "platform/physics/JointHandle.h"

namespace nw {

class Rigidbody;

class CharacterJoint final : public Component {
public:
    // The body joined to; never given (empty from the start) means the world itself.
    Rigidbody* GetConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // Joint point in the entity's local space (scaled with it).
    const Vector3& GetAnchor() const { return anchor_; }
    void SetAnchor(const Vector3& anchor);
    // Twist axis in the entity's local space, non-zero.
    const Vector3& GetAxis() const { return axis_; }
    void SetAxis(const Vector3& axis);
    // Largest swing away from the axis in degrees (180 or more: free).
    float GetSwingLimit() const { return swingLimit_; }
    void SetSwingLimit(float degrees);
    // Largest twist about the axis in degrees either way (180 or more: free).
    float GetTwistLimit() const { return twistLimit_; }
    void SetTwistLimit(float degrees);
    // True while the joint exists in the physics world.
    bool IsJoined() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSubsystem;
    friend void RegisterPhysicsTypes();
    void MarkChanged();

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{0.0f};
    Vector3 axis_{1.0f, 0.0f, 0.0f};
    float swingLimit_ = 180.0f;
    float twistLimit_ = 180.0f;

    // World state, kept by PhysicsSubsystem.
    JointHandle handle_;
    BodyHandle bodyA_;
    BodyHandle bodyB_;
    bool registered_ = false;
    bool changed_ = false;
    bool failed_ = false;
};

}  // namespace nw
