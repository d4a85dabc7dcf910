/*
 * Runs the rigid bodies of the world: each one is a BodyData record that owns a Bullet rigid body
 * and a compound shape filled with the enabled solid colliders attached to it. Bullet puts a
 * body's transform at its center of mass, so Rebuild moves the children into their principal frame
 * and stores that offset in principal, which SetPose and MoveBody apply to incoming poses. Rebuild
 * ends in ApplyMotionType, which sets flags and mass and then calls ApplyGravity. The public calls
 * look up a handle first and do nothing, or return a default, when it no longer resolves.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/physics/BulletConversions.h"
#include "platform/physics/PhysicsWorldShapes.h"

namespace nw {

using namespace physics_detail;
using bullet::ToBullet;
using bullet::ToEngine;

// setGravity turns the acceleration into a force with the body's current inverse mass, so the mass
// has to be set first, as ApplyMotionType does. The flag keeps the world from writing its own
// gravity over the zero when the body is added or the world's gravity changes.
void PhysicsWorld::Impl::ApplyGravity(BodyData& b) {
    btRigidBody& rb = *b.rigidBody;
    if (b.desc.useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world->getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::ApplyAngularFactor(BodyData& b) {
    // The factor scales impulses about the world axes, so 0 blocks new ones. Spin the body already
    // has is untouched; SetFreezeRotation removes that itself.
    b.rigidBody->setAngularFactor(btVector3(b.desc.freezeRotationX ? 0 : 1,
                                            b.desc.freezeRotationY ? 0 : 1,
                                            b.desc.freezeRotationZ ? 0 : 1));
}

void PhysicsWorld::Impl::ApplyMotionType(BodyData& b) {
    btRigidBody& rb = *b.rigidBody;
    if (b.desc.isKinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps marks a massless body static; it is kinematic instead.
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet derives kinematic velocity only for bodies that are not asleep, so a kinematic
        // body must never be put to sleep.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(b.desc.mass, b.inertia);
        // setActivationState, which activate relies on, refuses to leave DISABLE_DEACTIVATION.
        // Without the forced change a formerly kinematic body could never sleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) {
            rb.forceActivationState(ACTIVE_TAG);
        }
        rb.activate(true);
    }
    // The world-space tensor is cached from the local inertia and the orientation, and Rebuild may
    // have changed both before coming here.
    rb.updateInertiaTensor();
    ApplyGravity(b);
}

// Recomputes all that follows from the attached colliders: child shapes, layer mask, inertia and
// principal frame. The children list is filled in step with the compound, so a child index
// reported by Bullet also indexes children; Resolve depends on that.
void PhysicsWorld::Impl::Rebuild(BodyData& b) {
    btCompoundShape& compound = *b.compound;
    // Bullet fills the gap of a removed child with the last one, so taking them from the back
    // moves nothing.
    while (compound.getNumChildShapes() > 0) {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    // These shapes belong to removed colliders and were kept alive because the compound still
    // pointed at them. They can be freed only now that it is empty.
    b.retiredShapes.clear();
    b.children.clear();
    b.solidLayers = 0;
    std::vector<btScalar> masses;
    float totalVolume = 0;
    for (ColliderData* c : b.colliders) {
        if (c->desc.isTrigger || !c->desc.enabled) continue;
        compound.addChildShape(c->shapeTransform, c->shape.get());
        b.children.push_back(c);
        b.solidLayers |= c->LayerBit();
        // Holds volumes for now; the loop below turns them into masses once the total is known.
        masses.push_back(Volume(c->desc));
        totalVolume += masses.back();
    }

    btTransform principal = btTransform::getIdentity();
    btVector3 inertia;
    // A solid ball has inertia 2/5 * m * r^2, which for r = 0.5 is 0.1 * m: mass 10 gives 1 on
    // each axis.
    if (b.children.empty()) {
        // A solid ball of radius 0.5, so that a body without colliders still turns sanely.
        inertia = btVector3(1, 1, 1) * (0.1f * b.desc.mass);
    } else {
        // Splits the mass by volume: mass 10 over volumes 1 and 3 gives 2.5 and 7.5. If the
        // volumes add up to 0 the children share equally, which avoids a division by zero.
        for (btScalar& m : masses) {
            m = totalVolume > 0 ? b.desc.mass * m / totalVolume
                                : b.desc.mass / static_cast<float>(masses.size());
        }
        compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // The children are re-expressed relative to the new center of mass, which becomes the
        // compound's origin. Passing false puts off the bounding box, which is then recomputed
        // once after the loop.
        const btTransform toPrincipal = principal.inverse();
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            compound.updateChildTransform(i, toPrincipal * compound.getChildTransform(i), false);
        }
        compound.recalculateLocalAabb();
    }

    btRigidBody& rb = *b.rigidBody;
    // Undoes the old offset and applies the new one, so the body's own frame stays put while
    // Bullet's origin moves. If the center goes from x = 0 to x = 0.5, Bullet's transform moves
    // 0.5 along the body's x axis. The interpolation transform gets the same shift, or a kinematic
    // body would seem to have moved.
    const btTransform shift = b.principalInverse * principal;
    rb.setWorldTransform(rb.getWorldTransform() * shift);
    rb.setInterpolationWorldTransform(rb.getInterpolationWorldTransform() * shift);
    b.principal = principal;
    b.principalInverse = principal.inverse();
    b.inertia = inertia;
    // Must follow the inertia assignment, since it hands b.inertia to Bullet.
    ApplyMotionType(b);
    b.dirty = false;
    b.revision = ++lastRevision;

    // Joint frames are given relative to Bullet's body origin, which has just moved.
    joints.ForEach([&](JointData& j) {
        if (j.bodyA == &b || j.bodyB == &b) ApplyJointFrames(j);
    });
    // The layers may have changed, and pairs cached under the old mask would otherwise remain.
    Refilter(b.rigidBody.get());
}

// --- bodies ----------------------------------------------------------------------------------

BodyHandle PhysicsWorld::AddBody(const BodyDesc& desc) {
    BodyDesc d = desc;
    if (!CheckPose(d.pose, "AddBody")) return {};
    // Zero is refused because Bullet reads it as immovable, which isKinematic expresses here, and
    // because SetMass divides by the stored mass.
    if (!IsFinite(d.mass) || d.mass <= 0) {
        Refuse("AddBody", "mass " + Num(d.mass) + " is not finite and > 0");
        return {};
    }
    if (!IsFinite(d.drag) || d.drag < 0 || !IsFinite(d.angularDrag) || d.angularDrag < 0) {
        Refuse("AddBody", "drag must be finite and >= 0");
        return {};
    }
    if (!IsFinite(d.linearVelocity) || !IsFinite(d.angularVelocity)) {
        Refuse("AddBody", "velocity is not finite");
        return {};
    }
    Impl& w = *impl;
    // Built in place: Bullet keeps the record's address.
    const BodyHandle handle = w.bodies.Insert(BodyData{});
    BodyData* body = w.bodies.Get(handle);
    body->desc = d;
    body->compound = std::make_unique<btCompoundShape>();
    // The compound is still empty and the unit inertia a placeholder; Rebuild replaces both the
    // inertia and the center of mass.
    btRigidBody::btRigidBodyConstructionInfo info(d.mass, nullptr, body->compound.get(),
                                                  btVector3(1, 1, 1));
    info.m_startWorldTransform = ToBullet(d.pose);
    body->rigidBody = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body->rigidBody;
    // Tag and pointer must be in place before addRigidBody, because adding the body forms
    // broadphase pairs and the pair filter reads both.
    rb.setUserIndex(BodyTag);
    rb.setUserPointer(body);
    // Bullet's defaults are 0.8 and 1.0, so bodies here must be much slower before they may sleep.
    rb.setSleepingThresholds(0.1f, 0.1f);
    w.world->addRigidBody(&rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    w.ApplyAngularFactor(*body);
    w.Rebuild(*body);
    // A kinematic body takes its velocity from its pose changes, so the given velocities are not
    // used for it.
    if (!d.isKinematic) {
        rb.setLinearVelocity(ToBullet(d.linearVelocity));
        rb.setAngularVelocity(ToBullet(d.angularVelocity));
    }
    return handle;
}

void PhysicsWorld::RemoveBody(BodyHandle handle) {
    Impl& w = *impl;
    BodyData* b = w.bodies.Get(handle);
    if (b == nullptr) return;
    // Handles are gathered first so that RemoveJoint does not change the joint pool while ForEach
    // walks it.
    std::vector<JointHandle> doomedJoints;
    w.joints.ForEach([&](JointData& j) {
        if (j.bodyA == b || j.bodyB == b) doomedJoints.push_back(w.joints.HandleOf(&j));
    });
    for (JointHandle j : doomedJoints) RemoveJoint(j);
    // A copy, because RemoveColliderData erases each collider from b->colliders.
    const std::vector<ColliderData*> attached = b->colliders;
    for (ColliderData* c : attached) w.RemoveColliderData(w.colliders.HandleOf(c), *c);
    // Has to come before the removal, which destroys the proxy and the pairs used to find the
    // neighbours. The record goes last, as it owns the rigid body the world still points to.
    w.WakeTouching(b->rigidBody.get());
    w.world->removeRigidBody(b->rigidBody.get());
    w.bodies.Erase(handle);
}

bool PhysicsWorld::IsValid(BodyHandle body) const {
    return impl->bodies.Get(body) != nullptr;
}

PhysicsPose PhysicsWorld::GetPose(BodyHandle handle) const {
    const BodyData* b = impl->bodies.Get(handle);
    return b ? ToEngine(b->Frame()) : PhysicsPose{};
}

void PhysicsWorld::SetPose(BodyHandle handle, const PhysicsPose& pose) {
    Impl& w = *impl;
    BodyData* b = w.bodies.Get(handle);
    PhysicsPose p = pose;
    if (b == nullptr || !CheckPose(p, "SetPose")) return;
    btRigidBody& rb = *b->rigidBody;
    // Converts from the body's frame to its center of mass: with the center at x = 0.5, an
    // identity pose puts Bullet's transform at x = 0.5. If a rebuild is pending, it later applies
    // just the change of offset and keeps this pose.
    const btTransform target = ToBullet(p) * b->principal;
    rb.setWorldTransform(target);
    // The previous pose is forgotten, so a kinematic body gets no velocity from the jump.
    rb.setInterpolationWorldTransform(target);
    rb.updateInertiaTensor();
    rb.activate(true);
    w.SyncAttachments(*b);
}

void PhysicsWorld::MoveBody(BodyHandle handle, const PhysicsPose& pose) {
    Impl& w = *impl;
    BodyData* b = w.bodies.Get(handle);
    if (b == nullptr) return;
    // A dynamic body is teleported. A kinematic one keeps its previous pose, so that it pushes
    // what it meets with a matching velocity.
    if (!b->desc.isKinematic) {
        SetPose(handle, pose);
        return;
    }
    PhysicsPose p = pose;
    if (!CheckPose(p, "MoveBody")) return;
    // Bullet derives the kinematic velocity from the last step's pose to this one.
    b->rigidBody->setWorldTransform(ToBullet(p) * b->principal);
    w.SyncAttachments(*b);
}

// This is the velocity of the center of mass, which differs from that of the body's origin when
// the body spins and the two are apart.
Vector3 PhysicsWorld::GetLinearVelocity(BodyHandle handle) const {
    const BodyData* b = impl->bodies.Get(handle);
    return b ? ToEngine(b->rigidBody->getLinearVelocity()) : Vector3(0.0f);
}

void PhysicsWorld::SetLinearVelocity(BodyHandle handle, const Vector3& velocity) {
    BodyData* b = impl->bodies.Get(handle);
    if (b == nullptr || b->desc.isKinematic) return;
    if (!IsFinite(velocity)) {
        Refuse("SetLinearVelocity", "velocity is not finite");
        return;
    }
    btRigidBody& rb = *b->rigidBody;
    rb.setLinearVelocity(ToBullet(velocity));
    // A new speed wakes a sleeping body; holding a resting body still (a character that
    // sets its velocity every step) lets it fall asleep. An awake body's rest timer is
    // Bullet's own: it restarts whenever the body moves faster than its sleep thresholds.
    if (!rb.isActive() && velocity != Vector3(0.0f)) rb.activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyHandle handle) const {
    const BodyData* b = impl->bodies.Get(handle);
    return b ? ToEngine(b->rigidBody->getAngularVelocity()) : Vector3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyHandle handle, const Vector3& velocity) {
    BodyData* b = impl->bodies.Get(handle);
    if (b == nullptr || b->desc.isKinematic) return;
    if (!IsFinite(velocity)) {
        Refuse("SetAngularVelocity", "velocity is not finite");
        return;
    }
    // Drops spin about frozen axes: (1, 2, 3) with y frozen becomes (1, 0, 3).
    b->rigidBody->setAngularVelocity(ToBullet(velocity) * b->rigidBody->getAngularFactor());
    b->rigidBody->activate(true);
}

// A body that has merely become ready to sleep still counts as awake, and a kinematic one never
// sleeps.
bool PhysicsWorld::IsSleeping(BodyHandle handle) const {
    const BodyData* b = impl->bodies.Get(handle);
    return b && b->rigidBody->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetKinematic(BodyHandle handle, bool kinematic) {
    Impl& w = *impl;
    BodyData* b = w.bodies.Get(handle);
    if (b == nullptr || b->desc.isKinematic == kinematic) return;
    b->desc.isKinematic = kinematic;
    btRigidBody& rb = *b->rigidBody;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // With the previous pose set to the current one, movement from before the switch gives no
    // kinematic velocity.
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    w.ApplyMotionType(*b);
}

bool PhysicsWorld::IsKinematic(BodyHandle handle) const {
    const BodyData* b = impl->bodies.Get(handle);
    return b && b->desc.isKinematic;
}

void PhysicsWorld::SetUseGravity(BodyHandle handle, bool useGravity) {
    Impl& w = *impl;
    BodyData* b = w.bodies.Get(handle);
    if (b == nullptr || b->desc.useGravity == useGravity) return;
    b->desc.useGravity = useGravity;
    w.ApplyGravity(*b);
    // A sleeping body is not integrated, so without this it would hang in place after gravity is
    // turned on.
    b->rigidBody->activate(true);
}

bool PhysicsWorld::GetUseGravity(BodyHandle handle) const {
    const BodyData* b = impl->bodies.Get(handle);
    return b && b->desc.useGravity;
}

void PhysicsWorld::SetMass(BodyHandle handle, float mass) {
    Impl& w = *impl;
    BodyData* b = w.bodies.Get(handle);
    if (b == nullptr) return;
    if (!IsFinite(mass) || mass <= 0) {
        Refuse("SetMass", "mass " + Num(mass) + " is not finite and > 0");
        return;
    }
    // Children share the mass by volume, so the inertia scales with the total.
    b->inertia *= mass / b->desc.mass;
    // Overwritten only after the old mass has served in the ratio: going from 2 to 6 triples the
    // inertia.
    b->desc.mass = mass;
    // A kinematic body keeps mass 0 in Bullet; the stored mass and inertia take effect when
    // SetKinematic makes it dynamic.
    if (!b->desc.isKinematic) w.ApplyMotionType(*b);
}

float PhysicsWorld::GetMass(BodyHandle handle) const {
    const BodyData* b = impl->bodies.Get(handle);
    return b ? b->desc.mass : 0.0f;
}

void PhysicsWorld::SetFreezeRotation(BodyHandle handle, bool x, bool y, bool z) {
    Impl& w = *impl;
    BodyData* b = w.bodies.Get(handle);
    if (b == nullptr) return;
    b->desc.freezeRotationX = x;
    b->desc.freezeRotationY = y;
    b->desc.freezeRotationZ = z;
    w.ApplyAngularFactor(*b);
    btRigidBody& rb = *b->rigidBody;
    // The factor only limits later impulses, so spin already present about a newly frozen axis is
    // removed here.
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    rb.activate(true);
}

void PhysicsWorld::SetDrag(BodyHandle handle, float drag, float angularDrag) {
    BodyData* b = impl->bodies.Get(handle);
    if (b == nullptr) return;
    if (!IsFinite(drag) || drag < 0 || !IsFinite(angularDrag) || angularDrag < 0) {
        Refuse("SetDrag", "drag must be finite and >= 0");
        return;
    }
    // Only the description changes; Bullet's own damping is not set here and a sleeping body is
    // not woken.
    b->desc.drag = drag;
    b->desc.angularDrag = angularDrag;
}

Vector3 PhysicsWorld::GetCenterOfMass(BodyHandle handle) const {
    BodyData* b = impl->bodies.Get(handle);
    if (b == nullptr) return Vector3(0.0f);
    // Collider changes are applied lazily, so a pending rebuild could still move the center.
    impl->Flush(*b);
    return ToEngine(b->rigidBody->getCenterOfMassPosition());
}

void PhysicsWorld::AddForce(BodyHandle handle, const Vector3& force) {
    BodyData* b = impl->bodies.Get(handle);
    if (b == nullptr || b->desc.isKinematic) return;
    if (!IsFinite(force)) {
        Refuse("AddForce", "force is not finite");
        return;
    }
    // Accumulates until the step applies it over time, unlike AddImpulse, which changes the
    // velocity at once: an impulse of 10 on mass 2 adds a speed of 5.
    b->rigidBody->applyCentralForce(ToBullet(force));
    b->rigidBody->activate(true);
}

void PhysicsWorld::AddImpulse(BodyHandle handle, const Vector3& impulse) {
    BodyData* b = impl->bodies.Get(handle);
    if (b == nullptr || b->desc.isKinematic) return;
    if (!IsFinite(impulse)) {
        Refuse("AddImpulse", "impulse is not finite");
        return;
    }
    b->rigidBody->applyCentralImpulse(ToBullet(impulse));
    b->rigidBody->activate(true);
}

void PhysicsWorld::AddExplosionForce(BodyHandle handle, float force,
                                     const Vector3& explosionPosition, float radius,
                                     float upwardsModifier) {
    Impl& w = *impl;
    BodyData* b = w.bodies.Get(handle);
    if (b == nullptr || b->desc.isKinematic) return;
    if (!IsFinite(force) || !IsFinite(explosionPosition) || !IsFinite(radius) || radius < 0 ||
        !IsFinite(upwardsModifier)) {
        Refuse("AddExplosionForce", "arguments must be finite and the radius >= 0");
        return;
    }
    // Both the children and the center of mass are read below, so pending collider changes must be
    // in first.
    w.Flush(*b);
    btRigidBody& rb = *b->rigidBody;
    const btVector3 center = rb.getCenterOfMassPosition();
    const btVector3 position = ToBullet(explosionPosition);
    float distance = (center - position).length();
    // Falloff uses the nearest collider, so a large body is hit by its closest part even if its
    // center is out of range. Without children the distance to the center stands.
    if (!b->children.empty()) {
        const btTransform frame = b->Frame();
        distance = std::numeric_limits<float>::max();
        for (const ColliderData* c : b->children) {
            distance =
                std::min(distance, DistanceTo(c->desc, frame * ShapeTransform(c->desc), position));
        }
    }
    if (radius > 0 && distance > radius) return;
    // Linear falloff: force 100, radius 10 and distance 4 give 60. A radius of 0 means full force
    // at any distance.
    const float magnitude = radius > 0 ? force * (1 - distance / radius) : force;
    // The modifier lowers the apparent source along y and so tilts the push upwards; distance and
    // magnitude still use the real position.
    btVector3 direction = center - (position - btVector3(0, upwardsModifier, 0));
    // A vector this short has no usable direction to normalize, so the body gets no push.
    if (direction.length2() < 1.0e-12f) return;
    direction.normalize();
    rb.applyCentralImpulse(direction * magnitude);
    rb.activate(true);
}

}  // namespace nw
