/*
 * Makes hinge, ball and cone-twist constraints between two bodies, or a body and the world, and
 * takes them apart again. A descriptor is checked, PrepareJoint turns its anchors and axis into
 * frames relative to the engine's body frames, and those are carried over to Bullet's
 * centre-of-mass frames to construct the constraint, which AddJoint gives to the world and the
 * slot array. The engine-relative frames stay in JointData, so ApplyJointFrames can place the
 * constraint again after a body's principal frame has changed.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/physics/BulletConversions.h"

namespace nw {

using namespace physics_detail;
using bullet::ToBullet;
using bullet::ToEngine;

namespace {

constexpr float Pi = 3.14159265358979f;

// A joint frame at anchor whose reference axis (Z for hinges, X for cone-twist) points along axis.
btTransform JointFrame(const Vector3& anchor, const Vector3& axis, const btVector3& reference) {
    // Divides by the axis length, so a zero axis has to be refused beforehand, as PrepareJoint
    // does.
    btVector3 direction = ToBullet(axis).normalized();
    return btTransform(shortestArcQuat(reference, direction), ToBullet(anchor));
}

float Radians(float degrees) {
    return degrees * Pi / 180.0f;
}

}  // namespace

// The stored frames start from the engine's body frame, Bullet's from the centre of mass. With the
// centre of mass at (0, 1, 0) and no rotation, a joint origin stored as (0, 3, 0) becomes (0, 2,
// 0). The casts rely on kind naming the constraint's real type.
void PhysicsWorld::Impl::ApplyJointFrames(JointData& j) {
    const btTransform a = j.bodyA->principalInverse * j.frameA;
    const btTransform b = j.bodyB ? j.bodyB->principalInverse * j.frameB : j.frameB;
    switch (j.kind) {
        case JointKind::Hinge:
            static_cast<btHingeConstraint*>(j.constraint.get())->setFrames(a, b);
            break;
        case JointKind::ConeTwist:
            static_cast<btConeTwistConstraint*>(j.constraint.get())->setFrames(a, b);
            break;
        // A point-to-point constraint has pivots but no axes, so the rotations of both frames are
        // dropped.
        case JointKind::Ball: {
            auto* p2p = static_cast<btPoint2PointConstraint*>(j.constraint.get());
            p2p->setPivotA(a.getOrigin());
            p2p->setPivotB(b.getOrigin());
            break;
        }
    }
}

std::unique_ptr<JointData> PhysicsWorld::Impl::PrepareJoint(
    BodyHandle handleA, BodyHandle handleB, const Vector3& anchorA, const Vector3& anchorB,
    const Vector3& axis, const btVector3& reference, const std::string& operation) {
    BodyData* a = bodies.Get(handleA);
    // An unset second handle means the world, but one that is set and finds no body is refused
    // rather than joined to the world.
    BodyData* b = handleB.IsSet() ? bodies.Get(handleB) : nullptr;
    if (a == nullptr || (handleB.IsSet() && b == nullptr)) {
        Refuse(operation, "a joined body does not exist");
        return nullptr;
    }
    if (a == b) {
        Refuse(operation, "a body cannot be joined to itself");
        return nullptr;
    }
    if (!IsFinite(anchorA) || !IsFinite(anchorB) || !IsFinite(axis) ||
        glm::length(axis) < 1.0e-6f) {
        Refuse(operation, "anchors or axis are not finite, or the axis is zero");
        return nullptr;
    }
    // A pending rebuild can move the principal frame, which the callers read right after this to
    // construct the constraint.
    Flush(*a);
    if (b) Flush(*b);
    auto joint = std::make_unique<JointData>();
    joint->bodyA = a;
    joint->bodyB = b;
    joint->frameA = JointFrame(anchorA, axis, reference);
    const btTransform worldFrame = a->Frame() * joint->frameA;
    const btTransform frameOfB = b ? b->Frame() : btTransform::getIdentity();
    // The transpose inverts B's rotation, so both frames have the same orientation in the world
    // now: with B turned 90 degrees about Y and the world frame unturned, frame B is turned by
    // -90. The position is anchorB as given, not derived from anchorA.
    joint->frameB =
        btTransform(frameOfB.getBasis().transpose() * worldFrame.getBasis(), ToBullet(anchorB));
    return joint;
}

JointHandle PhysicsWorld::Impl::AddJoint(std::unique_ptr<JointData> joint) {
    // The flag turns off collisions between the two joined bodies. The world keeps a raw pointer,
    // which stays good when the JointData is moved into its slot because the constraint itself
    // does not move.
    world->addConstraint(joint->constraint.get(), true);
    joint->bodyA->rigidBody->activate(true);
    if (joint->bodyB) joint->bodyB->rigidBody->activate(true);
    return joints.Insert(std::move(*joint));
}

btRigidBody& PhysicsWorld::Impl::RigidBodyB(const JointData& j) const {
    // Bullet's shared fixed body sits at the identity, so a frame given in world coordinates can
    // be used on it unchanged.
    return j.bodyB ? *j.bodyB->rigidBody : btTypedConstraint::getFixedBody();
}

// --- joints ----------------------------------------------------------------------------------

JointHandle PhysicsWorld::AddHingeJoint(const HingeJointDesc& desc) {
    Impl& w = *impl;
    if (desc.useLimits && (!IsFinite(desc.lowerAngle) || !IsFinite(desc.upperAngle) ||
                           desc.lowerAngle > desc.upperAngle)) {
        Refuse("AddHingeJoint", "limits must be finite with lowerAngle <= upperAngle");
        return {};
    }
    auto joint = w.PrepareJoint(desc.bodyA, desc.bodyB, desc.anchorA, desc.anchorB, desc.axisA,
                                btVector3(0, 0, 1), "AddHingeJoint");
    if (!joint) return {};
    joint->kind = JointKind::Hinge;
    auto hinge = std::make_unique<btHingeConstraint>(
        *joint->bodyA->rigidBody, w.RigidBodyB(*joint),
        joint->bodyA->principalInverse * joint->frameA,
        joint->bodyB ? joint->bodyB->principalInverse * joint->frameB : joint->frameB);
    if (desc.useLimits) hinge->setLimit(Radians(desc.lowerAngle), Radians(desc.upperAngle));
    joint->constraint = std::move(hinge);
    return w.AddJoint(std::move(joint));
}

JointHandle PhysicsWorld::AddBallJoint(const BallJointDesc& desc) {
    Impl& w = *impl;
    if (!IsFinite(desc.swingLimit) || desc.swingLimit < 0 || !IsFinite(desc.twistLimit) ||
        desc.twistLimit < 0) {
        Refuse("AddBallJoint", "limits must be finite and >= 0");
        return {};
    }
    auto joint = w.PrepareJoint(desc.bodyA, desc.bodyB, desc.anchorA, desc.anchorB, desc.twistAxisA,
                                btVector3(1, 0, 0), "AddBallJoint");
    if (!joint) return {};
    const btTransform frameA = joint->bodyA->principalInverse * joint->frameA;
    const btTransform frameB =
        joint->bodyB ? joint->bodyB->principalInverse * joint->frameB : joint->frameB;
    // Both limits must be at least 180 for the joint to be free. Swing 180 with twist 30 makes a
    // cone-twist, its swing cut to 179 degrees, about 3.124 radians.
    if (desc.swingLimit >= 180 && desc.twistLimit >= 180) {
        joint->kind = JointKind::Ball;
        joint->constraint = std::make_unique<btPoint2PointConstraint>(
            *joint->bodyA->rigidBody, w.RigidBodyB(*joint), frameA.getOrigin(), frameB.getOrigin());
    } else {
        joint->kind = JointKind::ConeTwist;
        auto cone = std::make_unique<btConeTwistConstraint>(*joint->bodyA->rigidBody,
                                                            w.RigidBodyB(*joint), frameA, frameB);
        // Cone-twist spans misbehave at a half turn; just under it is as good as free.
        const float swing = Radians(std::min(desc.swingLimit, 179.0f));
        cone->setLimit(swing, swing, Radians(std::min(desc.twistLimit, 179.0f)));
        joint->constraint = std::move(cone);
    }
    return w.AddJoint(std::move(joint));
}

void PhysicsWorld::RemoveJoint(JointHandle handle) {
    Impl& w = *impl;
    JointData* j = w.joints.Get(handle);
    if (j == nullptr) return;
    // The world must let go of the constraint before Erase destroys it. The bodies are woken
    // because one that slept while held by the joint would otherwise stay where it hung.
    w.world->removeConstraint(j->constraint.get());
    j->bodyA->rigidBody->activate(true);
    if (j->bodyB) j->bodyB->rigidBody->activate(true);
    w.joints.Erase(handle);
}

bool PhysicsWorld::IsValid(JointHandle joint) const {
    return impl->joints.Get(joint) != nullptr;
}

}  // namespace nw
