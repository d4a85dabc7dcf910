#include "platform/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/base/Log.h"
#include "platform/physics/BulletConversions.h"

namespace nw {

using namespace physics_detail;
using bullet::ToBullet;
using bullet::ToEngine;

namespace physics_detail {

std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void Refuse(const std::string& operation, const std::string& reason) {
    Log::Error("Physics: " + operation + " refused: " + reason);
}

bool IsFinite(float v) {
    return std::isfinite(v);
}

// Unit rotation, or false when q cannot be normalised.
bool Normalize(Quaternion& q) {
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!IsFinite(length) || length < 1.0e-6f) return false;
    q = Quaternion(q.w / length, q.x / length, q.y / length, q.z / length);
    return true;
}

bool CheckPose(PhysicsPose& pose, const char* operation) {
    if (!IsFinite(pose.position)) {
        Refuse(operation, "position is not finite");
        return false;
    }
    if (!Normalize(pose.rotation)) {
        Refuse(operation, "rotation is zero or not finite");
        return false;
    }
    return true;
}

bool CheckLayer(int layer, const char* operation) {
    if (layer < 0 || layer >= PhysicsWorld::LayerCount) {
        Refuse(operation, "layer " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    return true;
}

}  // namespace physics_detail

PhysicsWorld::Impl::Impl() {
    // Bullet's default pools hold 4,096 contact manifolds and pair algorithms and are touched
    // page by page when made, a cost every level start pays. The shipped levels' scripted
    // runs peak at 10 manifolds and 25 overlapping pairs, and Bullet allocates beyond a full
    // pool on its own.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 32;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<ServiceDispatcher>(configuration.get());
    dispatcher->setNearCallback(&NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static objects never move on their own; those moved by the caller are updated then.
    world->setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
}

PhysicsWorld::Impl::~Impl() {
    joints.ForEach([&](JointData& j) { world->removeConstraint(j.constraint.get()); });
    colliders.ForEach([&](ColliderData& c) {
        if (c.object && c.object->getBroadphaseHandle())
            world->removeCollisionObject(c.object.get());
    });
    bodies.ForEach([&](BodyData& b) { world->removeRigidBody(b.rigidBody.get()); });
}

namespace {

// Bit-for-bit equality of the rotation and position of two poses.
bool SamePose(const btTransform& a, const btTransform& b) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (std::bit_cast<std::uint32_t>(a.getBasis()[row][column]) !=
                std::bit_cast<std::uint32_t>(b.getBasis()[row][column])) {
                return false;
            }
        }
        if (std::bit_cast<std::uint32_t>(a.getOrigin()[row]) !=
            std::bit_cast<std::uint32_t>(b.getOrigin()[row])) {
            return false;
        }
    }
    return true;
}

std::uint64_t RevisionOf(const btCollisionObject* object) {
    if (object->getUserIndex() == BodyTag) {
        return static_cast<const BodyData*>(object->getUserPointer())->revision;
    }
    return static_cast<const ColliderData*>(object->getUserPointer())->revision;
}

// Whether the broadphase boxes of the pair, widened a little for rounding, overlap. The boxes
// hold the shapes at their present poses, so shapes of boxes that do not meet cannot touch.
bool BoxesMeet(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    const btVector3 pad(0.01f, 0.01f, 0.01f);
    return TestAabbAgainstAabb2(a.m_aabbMin - pad, a.m_aabbMax + pad, b.m_aabbMin - pad,
                                b.m_aabbMax + pad);
}

// Depth past Bullet's rounding of box edges by their margin (at most 0.04 m, which rounds a
// corner in by under 0.03 m) that makes an overlap certain.
constexpr btScalar kSureDepth = 0.05f;

// Whether shape, placed at pose, certainly overlaps the box object: a box, sphere or capsule
// (each contains its centre) with its centre deep inside the box, or a sphere reaching deep
// into it.
bool SinksInto(const btCollisionObject& object, const btBoxShape& box,
               const btCollisionShape& shape, const btTransform& pose) {
    const btVector3 local = object.getWorldTransform().invXform(pose.getOrigin());
    const btVector3 half = box.getHalfExtentsWithMargin();
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            btVector3 outside(0, 0, 0);
            for (int axis = 0; axis < 3; ++axis) {
                outside[axis] = std::max(std::abs(local[axis]) - half[axis], btScalar(0));
            }
            const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
            if (outside.length() < radius - kSureDepth) return true;
            break;
        }
        case BOX_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
            break;
        default:
            return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!(std::abs(local[axis]) < half[axis] - kSureDepth)) return false;
    }
    return true;
}

// Whether shape, placed at pose, certainly overlaps the sphere object: a box, sphere or
// capsule with its centre deep inside the sphere, or a sphere reaching deep into it.
bool SinksInto(const btCollisionObject& object, const btSphereShape& sphere,
               const btCollisionShape& shape, const btTransform& pose) {
    const btScalar apart = (pose.getOrigin() - object.getWorldTransform().getOrigin()).length();
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return apart < sphere.getRadius() +
                               static_cast<const btSphereShape&>(shape).getRadius() - kSureDepth;
        case BOX_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
            return apart < sphere.getRadius() - kSureDepth;
        default:
            return false;
    }
}

// How many shapes other has when object is a box or a sphere that every one of them certainly
// overlaps; 0 otherwise.
template <class Holder>
int ShapesSunkIn(const btCollisionObject& object, const Holder& holder,
                 const btCollisionObject& other) {
    const btCollisionShape& shape = *other.getCollisionShape();
    const btTransform& pose = other.getWorldTransform();
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        const int count = compound.getNumChildShapes();
        for (int i = 0; i < count; ++i) {
            if (!SinksInto(object, holder, *compound.getChildShape(i),
                           pose * compound.getChildTransform(i))) {
                return 0;
            }
        }
        return count;
    }
    return SinksInto(object, holder, shape, pose) ? 1 : 0;
}

int ShapesSunkIn(const btCollisionObject& object, const btCollisionObject& other) {
    const btCollisionShape* shape = object.getCollisionShape();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return ShapesSunkIn(object, *static_cast<const btBoxShape*>(shape), other);
        case SPHERE_SHAPE_PROXYTYPE:
            return ShapesSunkIn(object, *static_cast<const btSphereShape*>(shape), other);
        default:
            return 0;
    }
}

}  // namespace

const std::vector<std::pair<int, int>>& PhysicsWorld::Impl::Touches(btCollisionObject* a,
                                                                    btCollisionObject* b) {
    TouchMemo& memo = touchMemos[{a, b}];
    const std::uint64_t revisionA = RevisionOf(a);
    const std::uint64_t revisionB = RevisionOf(b);
    const bool sameShapes =
        memo.seenAtStep != 0 && memo.revisionA == revisionA && memo.revisionB == revisionB;
    bool known = sameShapes && SamePose(memo.poseA, a->getWorldTransform()) &&
                 SamePose(memo.poseB, b->getWorldTransform());
    int sunk = 0;
    if (!known) {
        sunk = std::max(ShapesSunkIn(*a, *b), ShapesSunkIn(*b, *a));
        known = sameShapes && sunk > 0 && memo.sunk == sunk &&
                memo.touches.size() == static_cast<std::size_t>(sunk);
    }
    memo.seenAtStep = gatherStep;
    if (known) return memo.touches;
    // Broadphase boxes overlap; only an exact test tells whether the shapes touch.
    TouchCollector touches(a);
    world->contactPairTest(a, b, touches);
    memo.sunk = sunk;
    memo.poseA = a->getWorldTransform();
    memo.poseB = b->getWorldTransform();
    memo.revisionA = revisionA;
    memo.revisionB = revisionB;
    memo.touches = std::move(touches.touches);
    return memo.touches;
}

void PhysicsWorld::Impl::GatherTriggerPairs() {
    ++gatherStep;
    dispatcher->testingOutsideStep = true;
    btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (a->hasContactResponse() && b->hasContactResponse()) continue;
        const Side sa = Describe(a);
        const Side sb = Describe(b);
        if (!sa.known || !sb.known || !ShouldMeet(sa, sb, matrix)) continue;
        if (!BoxesMeet(*pairs[i].m_pProxy0, *pairs[i].m_pProxy1)) continue;
        for (const auto& [indexA, indexB] : Touches(a, b)) {
            const ColliderData* ca = Resolve(a, indexA);
            const ColliderData* cb = Resolve(b, indexB);
            if (ca == nullptr || cb == nullptr) continue;
            if (!matrix.Meet(ca->LayerBit(), cb->LayerBit())) continue;
            if (ca->desc.isTrigger) tracker.AddCurrent(ca->desc.userId, cb->desc.userId);
            if (cb->desc.isTrigger) tracker.AddCurrent(cb->desc.userId, ca->desc.userId);
        }
    }
    dispatcher->testingOutsideStep = false;
    // Pairs that left the broadphase, or whose boxes parted, are forgotten.
    std::erase_if(touchMemos,
                  [&](const auto& entry) { return entry.second.seenAtStep != gatherStep; });
}

// --- world -----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl;
    if (w.stepping) {
        Log::Error("Physics: Step called during a step; ignored");
        return;
    }
    if (!IsFinite(dt) || dt <= 0) {
        Refuse("Step", "time step " + Num(dt) + " is not finite and > 0");
        return;
    }
    w.stepping = true;
    w.FlushAll();
    w.bodies.ForEach([&](BodyData& b) {
        btRigidBody& rb = *b.rigidBody;
        if (b.desc.isKinematic || !rb.isActive()) return;
        if (b.desc.drag > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1 + b.desc.drag * dt));
        if (b.desc.angularDrag > 0) {
            rb.setAngularVelocity(rb.getAngularVelocity() / (1 + b.desc.angularDrag * dt));
        }
    });
    // No sub-steps and no interpolation: exactly one internal step of dt.
    w.world->stepSimulation(dt, 0);
    // A body that fell asleep in this step still moved in it; after that it is left alone so
    // that the broadphase can file it with the resting objects. The step does not move
    // kinematic bodies: their attachments followed when they were moved.
    w.bodies.ForEach([&](BodyData& b) {
        const bool awake = b.rigidBody->isActive();
        if (!b.desc.isKinematic && (awake || b.awakeAtLastSync)) w.SyncAttachments(b);
        b.awakeAtLastSync = awake;
    });
    w.GatherTriggerPairs();
    w.tracker.Finish(w.events);
    w.stepping = false;
}

const std::vector<TriggerEvent>& PhysicsWorld::GetTriggerEvents() const {
    return impl->events;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    if (!IsFinite(gravity)) {
        Refuse("SetGravity", "gravity is not finite");
        return;
    }
    Impl& w = *impl;
    // Bullet hands new gravity only to awake bodies.
    w.bodies.ForEach([&](BodyData& b) {
        if (!b.desc.isKinematic && b.desc.useGravity) b.rigidBody->activate(true);
    });
    w.world->setGravity(ToBullet(gravity));
}

Vector3 PhysicsWorld::GetGravity() const {
    return ToEngine(impl->world->getGravity());
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!CheckLayer(a, "SetLayerCollision") || !CheckLayer(b, "SetLayerCollision")) return;
    Impl& w = *impl;
    const bool was = (w.matrix.rows[a] & (1u << b)) != 0;
    if (was == collide) return;
    if (collide) {
        w.matrix.rows[a] |= 1u << b;
        w.matrix.rows[b] |= 1u << a;
    } else {
        w.matrix.rows[a] &= ~(1u << b);
        w.matrix.rows[b] &= ~(1u << a);
    }
    w.RefilterAll();
    w.bodies.ForEach([](BodyData& body) { body.rigidBody->activate(true); });
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return false;
    return (impl->matrix.rows[a] & (1u << b)) != 0;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl->queriesHitTriggers = hit;
}

bool PhysicsWorld::GetQueriesHitTriggers() const {
    return impl->queriesHitTriggers;
}

}  // namespace nw
