/*
 * Manages colliders, which reach Bullet in two ways. A solid collider on a body becomes a child of
 * that body's compound, and changes to it mark the body dirty for a later Rebuild. Triggers and
 * colliders without a body own a collision object, which is updated at once. Bullet neither wakes
 * sleeping neighbours nor refilters cached pairs when such an object changes, so the code calls
 * WakeTouching and Refilter itself, waking before it drops the pairs that name the neighbours.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <vector>

#include "platform/physics/BulletConversions.h"
#include "platform/physics/PhysicsWorldShapes.h"

namespace nw {

using namespace physics_detail;
using bullet::ToBullet;
using bullet::ToEngine;

// With a body the collider's transform is relative to the body's frame, not to its center of mass;
// without one it is already in world space.
btTransform PhysicsWorld::Impl::ObjectTransform(const ColliderData& c) const {
    return c.body ? c.body->Frame() * c.shapeTransform : c.shapeTransform;
}

void PhysicsWorld::Impl::AddObject(ColliderData& c) {
    // The transform must be set before the object is added, since Bullet computes the broadphase
    // box from it at that moment.
    c.object->setWorldTransform(ObjectTransform(c));
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    world->addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter,
                              btBroadphaseProxy::AllFilter);
}

// Neighbours come from the broadphase pairs, so a body is woken when the boxes overlap even if the
// shapes do not touch. An object outside the world has no proxy, and nothing happens.
void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* object) {
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (proxy == nullptr) return;
    btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        // The object can be on either side of a pair; pairs that do not involve it give null and
        // are skipped.
        const btBroadphaseProxy* other = pairs[i].m_pProxy0 == proxy   ? pairs[i].m_pProxy1
                                         : pairs[i].m_pProxy1 == proxy ? pairs[i].m_pProxy0
                                                                       : nullptr;
        if (other == nullptr) continue;
        auto* otherObject = static_cast<btCollisionObject*>(other->m_clientObject);
        // Only rigid bodies are woken; collider objects are meant to stay in the sleeping state
        // AddCollider forces on them.
        if (otherObject->getUserIndex() == BodyTag) otherObject->activate(true);
    }
}

// Bullet asks the filter only when a pair is formed and then caches it. Changed layers therefore
// need the old pairs dropped and the overlap search run again.
void PhysicsWorld::Impl::Refilter(btCollisionObject* object) {
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (proxy == nullptr) return;
    // Refreshed first, because the forced update below reuses the box stored in the proxy.
    world->updateSingleAabb(object);
    broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy,
                                                                                 dispatcher.get());
    // The forced variant searches for overlaps even when the box has not moved, which an ordinary
    // update may skip.
    broadphase->setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher.get());
}

// Does for the whole world what Refilter does for one object, but with the stored boxes, as
// nothing has moved. All pairs go first, so none formed under the old rules survives.
void PhysicsWorld::Impl::RefilterAll() {
    RemoveAllPairs removeAll;
    broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&removeAll, dispatcher.get());
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        if (proxy == nullptr) continue;
        broadphase->setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher.get());
    }
}

void PhysicsWorld::Impl::SyncAttachments(BodyData& b) {
    world->updateSingleAabb(b.rigidBody.get());
    const btTransform frame = b.Frame();
    for (ColliderData* c : b.colliders) {
        // Solid children have no object of their own, and disabled triggers are not in the world;
        // AddObject places those when they are enabled.
        if (!c->object || c->object->getBroadphaseHandle() == nullptr) continue;
        c->object->setWorldTransform(frame * c->shapeTransform);
        world->updateSingleAabb(c->object.get());
    }
}

void PhysicsWorld::Impl::RemoveColliderData(ColliderHandle handle, ColliderData& c) {
    // A disabled collider was already forgotten when SetColliderEnabled turned it off.
    if (c.desc.enabled) tracker.Forget(c.desc.userId);
    if (c.object && c.object->getBroadphaseHandle()) {
        WakeTouching(c.object.get());
        world->removeCollisionObject(c.object.get());
    }
    if (c.body) {
        std::erase(c.body->colliders, &c);
        if (c.IsCompoundChild()) {
            // The compound points at this shape until the next Rebuild, so the body takes it over
            // instead of letting it die with the record. The user pointer is cleared because the
            // record it names is about to go.
            c.shape->setUserPointer(nullptr);
            c.body->retiredShapes.push_back(std::move(c.shape));
            MarkDirty(*c.body);
        }
    }
    // Ends the life of c, so nothing may use the reference after this.
    colliders.Erase(handle);
}

// --- colliders -------------------------------------------------------------------------------

ColliderHandle PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    Impl& w = *impl;
    ColliderDesc d = desc;
    // All checks come before Insert, so a refused collider leaves no record behind.
    if (!CheckPose(d.pose, "AddCollider") || !CheckLayer(d.layer, "AddCollider")) return {};
    if (!IsFinite(d.center)) {
        Refuse("AddCollider", "center is not finite");
        return {};
    }
    switch (d.shape) {
        case ColliderDesc::Shape::Box:
            // A box may be flat, with a side of 0, whereas a sphere or capsule needs a radius
            // above 0.
            if (!IsFinite(d.size) || d.size.x < 0 || d.size.y < 0 || d.size.z < 0) {
                Refuse("AddCollider", "box size must be finite and >= 0");
                return {};
            }
            break;
        case ColliderDesc::Shape::Sphere:
        case ColliderDesc::Shape::Capsule:
            if (!IsFinite(d.radius) || d.radius <= 0 || !IsFinite(d.height)) {
                Refuse("AddCollider", "radius must be finite and > 0, height finite");
                return {};
            }
            break;
    }
    BodyData* body = nullptr;
    // An unset handle asks for a collider fixed in the world. One that is set but dead is refused
    // rather than silently made static.
    if (d.body.IsSet()) {
        body = w.bodies.Get(d.body);
        if (body == nullptr) {
            Refuse("AddCollider", "its body does not exist");
            return {};
        }
    }
    // Built in place: Bullet and the body keep the record's address.
    const ColliderHandle handle = w.colliders.Insert(ColliderData{});
    ColliderData& c = *w.colliders.Get(handle);
    // ChildShapesMeet compares this pointer to tell whether two shapes share a layer matrix.
    c.matrix = &w.matrix;
    c.body = body;
    c.desc = d;
    c.shapeTransform = ShapeTransform(d);
    c.revision = ++w.lastRevision;
    c.shape = MakeShape(d);
    c.shape->setUserPointer(&c);
    if (body) body->colliders.push_back(&c);
    if (c.IsCompoundChild()) {
        // A disabled collider adds nothing to the compound, so no rebuild is needed until it is
        // enabled.
        if (d.enabled) w.MarkDirty(*body);
    } else {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserIndex(ColliderTag);
        c.object->setUserPointer(&c);
        // An object attached to a body moves with it and must not be static for Bullet; without a
        // body it stays put.
        int flags =
            body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // NearCallback recognizes triggers by this flag and skips them during the step.
        if (d.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        // Moved only by this service, which refreshes their boxes itself.
        c.object->forceActivationState(ISLAND_SLEEPING);
        // A disabled collider keeps its object ready but has no proxy, which other methods test to
        // see whether it is in the world.
        if (d.enabled) w.AddObject(c);
    }
    return handle;
}

void PhysicsWorld::RemoveCollider(ColliderHandle handle) {
    ColliderData* c = impl->colliders.Get(handle);
    if (c) impl->RemoveColliderData(handle, *c);
}

bool PhysicsWorld::IsValid(ColliderHandle collider) const {
    return impl->colliders.Get(collider) != nullptr;
}

std::uint64_t PhysicsWorld::GetObjectChangeCount() const {
    return impl->bodies.GetChangeCount() + impl->colliders.GetChangeCount();
}

void PhysicsWorld::SetColliderEnabled(ColliderHandle handle, bool enabled) {
    Impl& w = *impl;
    ColliderData* c = w.colliders.Get(handle);
    if (c == nullptr || c->desc.enabled == enabled) return;
    c->desc.enabled = enabled;
    if (!enabled) w.tracker.Forget(c->desc.userId);
    if (c->IsCompoundChild()) {
        w.MarkDirty(*c->body);
    } else if (enabled) {
        w.AddObject(*c);
    } else {
        // Bodies resting on the collider must wake now, since the removal also deletes the pairs
        // that lead to them.
        w.WakeTouching(c->object.get());
        w.world->removeCollisionObject(c->object.get());
    }
}

bool PhysicsWorld::IsColliderEnabled(ColliderHandle handle) const {
    const ColliderData* c = impl->colliders.Get(handle);
    return c && c->desc.enabled;
}

void PhysicsWorld::SetColliderLayer(ColliderHandle handle, int layer) {
    Impl& w = *impl;
    ColliderData* c = w.colliders.Get(handle);
    if (c == nullptr || !CheckLayer(layer, "SetColliderLayer") || c->desc.layer == layer) return;
    c->desc.layer = layer;
    if (c->IsCompoundChild()) {
        w.MarkDirty(*c->body);
    } else {
        // Wakes the bodies paired under the old layer before Refilter drops those pairs; they may
        // lose their support.
        w.WakeTouching(c->object.get());
        w.Refilter(c->object.get());
    }
}

int PhysicsWorld::GetColliderLayer(ColliderHandle handle) const {
    const ColliderData* c = impl->colliders.Get(handle);
    return c ? c->desc.layer : 0;
}

void PhysicsWorld::SetColliderPose(ColliderHandle handle, const PhysicsPose& pose) {
    Impl& w = *impl;
    ColliderData* c = w.colliders.Get(handle);
    PhysicsPose p = pose;
    if (c == nullptr || !CheckPose(p, "SetColliderPose")) return;
    c->desc.pose = p;
    // Rebuild and ObjectTransform use this cached transform, so it has to follow every pose
    // change.
    c->shapeTransform = ShapeTransform(c->desc);
    if (c->IsCompoundChild()) {
        w.MarkDirty(*c->body);
    } else {
        c->object->setWorldTransform(w.ObjectTransform(*c));
        c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
        if (c->object->getBroadphaseHandle()) {
            // Called on both sides of the box update: first for bodies at the old place, which may
            // lose support, then for those at the new place.
            w.WakeTouching(c->object.get());
            w.world->updateSingleAabb(c->object.get());
            w.WakeTouching(c->object.get());
        }
    }
}

PhysicsPose PhysicsWorld::GetColliderPose(ColliderHandle handle) const {
    const ColliderData* c = impl->colliders.Get(handle);
    return c ? c->desc.pose : PhysicsPose{};
}

PhysicsPose PhysicsWorld::GetColliderWorldPose(ColliderHandle handle) const {
    const ColliderData* c = impl->colliders.Get(handle);
    if (c == nullptr) return PhysicsPose{};
    if (c->body == nullptr) return c->desc.pose;
    // Composes desc.pose and not shapeTransform, so the result is the pose of the collider rather
    // than the placement of its shape.
    return ToEngine(c->body->Frame() * ToBullet(c->desc.pose));
}

}  // namespace nw
