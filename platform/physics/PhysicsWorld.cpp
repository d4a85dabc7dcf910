#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "platform/base/Log.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/TriggerPairTracker.h"

namespace nw {

using bullet::ToBullet;
using bullet::ToEngine;

namespace {

// Tags in btCollisionObject::getUserIndex telling what getUserPointer points to.
constexpr int BodyTag = 1;
constexpr int ColliderTag = 2;

// Bullet works in single precision; longer rays lose their accuracy near the far end anyway.
constexpr float MaxRayLength = 1.0e6f;
constexpr float DefaultBoxMargin = 0.04f;
constexpr float MinHalfExtent = 1.0e-4f;
constexpr float Pi = 3.14159265358979f;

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
bool IsFinite(const Vector3& v) {
    return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
}

// Unit rotation, or false when q cannot be normalised.
bool Normalize(Quaternion& q) {
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!IsFinite(length) || length < 1.0e-6f) return false;
    q = Quaternion(q.w / length, q.x / length, q.y / length, q.z / length);
    return true;
}

bool CheckPose(PhysicsPose& pose, const std::string& operation) {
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

bool CheckLayer(int layer, const std::string& operation) {
    if (layer < 0 || layer >= PhysicsWorld::LayerCount) {
        Refuse(operation, "layer " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    return true;
}

// Symmetric 32x32 matrix of which layers meet; row n has bit m set when n and m collide.
struct LayerMatrix {
    std::array<std::uint32_t, PhysicsWorld::LayerCount> rows;

    LayerMatrix() { rows.fill(~0u); }

    // True when some layer of layersA meets some layer of layersB.
    bool Meet(std::uint32_t layersA, std::uint32_t layersB) const {
        while (layersA != 0) {
            if ((rows[std::countr_zero(layersA)] & layersB) != 0) return true;
            layersA &= layersA - 1;
        }
        return false;
    }
};

struct BodyData;

struct ColliderData {
    const LayerMatrix* matrix = nullptr;
    BodyData* body = nullptr;  // null for a static collider
    ColliderDesc desc;         // desc.body is not used after creation
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers have an object of their own; solid colliders of a body are
    // children of the body's compound shape instead.
    std::unique_ptr<btCollisionObject> object;

    std::uint32_t LayerBit() const { return 1u << desc.layer; }
    bool IsCompoundChild() const { return body != nullptr && !desc.isTrigger; }
};

struct BodyData {
    // Mass, kinematic, gravity, freeze and drag settings; pose and velocity live in rigidBody.
    BodyDesc desc;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigidBody;
    // Bullet's body frame sits at the centre of mass on the principal axes; principal maps it
    // from the engine's body frame.
    btTransform principal = btTransform::getIdentity();
    btTransform principalInverse = btTransform::getIdentity();
    btVector3 inertia{1, 1, 1};
    std::vector<ColliderData*> colliders;  // in order of attachment
    std::vector<ColliderData*> children;   // compound child index -> collider
    std::uint32_t solidLayers = 0;         // layer bits of the children
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // still in the compound
    bool dirty = false;
    bool awakeAtLastSync = true;

    btTransform Frame() const { return rigidBody->getWorldTransform() * principalInverse; }
};

enum class JointKind { Hinge, Ball, ConeTwist };

struct JointData {
    JointKind kind = JointKind::Hinge;
    BodyData* bodyA = nullptr;
    BodyData* bodyB = nullptr;  // null: joined to the world
    // Joint frames relative to each body's engine frame (B: world frame when bodyB is null).
    btTransform frameA;
    btTransform frameB;
    std::unique_ptr<btTypedConstraint> constraint;
};

template <typename T, typename Handle>
class SlotArray {
public:
    Handle Insert(std::unique_ptr<T> data) {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& slot = slots[index];
        if (++slot.generation == 0) slot.generation = 1;
        slot.data = std::move(data);
        return Handle{index, slot.generation};
    }

    T* Get(Handle handle) const {
        if (handle.generation == 0 || handle.index >= slots.size()) return nullptr;
        const Slot& slot = slots[handle.index];
        return slot.generation == handle.generation ? slot.data.get() : nullptr;
    }

    void Erase(Handle handle) {
        if (Get(handle) == nullptr) return;
        slots[handle.index].data.reset();
        freeSlots.push_back(handle.index);
    }

    Handle Find(const T* data) const {
        for (std::uint32_t i = 0; i < slots.size(); ++i) {
            if (slots[i].data.get() == data) return Handle{i, slots[i].generation};
        }
        return Handle{};
    }

    // Calls f for every live entry in slot order, which is the same for identically built worlds.
    template <typename F>
    void ForEach(F&& f) const {
        for (const Slot& slot : slots) {
            if (slot.data) f(*slot.data);
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::unique_ptr<T> data;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
};

// What the filters need to know about one collision object.
struct Side {
    bool known = false;
    const BodyData* body = nullptr;
    std::uint32_t layers = 0;
    bool trigger = false;
};

Side Describe(const btCollisionObject* object) {
    Side side;
    if (object->getUserIndex() == BodyTag) {
        const auto* body = static_cast<const BodyData*>(object->getUserPointer());
        side.known = true;
        side.body = body;
        side.layers = body->solidLayers;
    } else if (object->getUserIndex() == ColliderTag) {
        const auto* collider = static_cast<const ColliderData*>(object->getUserPointer());
        side.known = true;
        side.body = collider->body;
        side.layers = collider->LayerBit();
        side.trigger = collider->desc.isTrigger;
    }
    return side;
}

// Static pairs never interact, a body never meets itself, and the layer matrix must allow it.
bool ShouldMeet(const Side& a, const Side& b, const LayerMatrix& matrix) {
    if (a.body == nullptr && b.body == nullptr) return false;
    if (a.body == b.body) return false;
    return matrix.Meet(a.layers, b.layers);
}

// The collider a hit on object reports: the object's own, or the compound child at childIndex.
const ColliderData* Resolve(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == ColliderTag) {
        return static_cast<const ColliderData*>(object->getUserPointer());
    }
    if (object->getUserIndex() == BodyTag) {
        const auto* body = static_cast<const BodyData*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) {
            return body->children[childIndex];
        }
    }
    return nullptr;
}

// Object-level test of a query: can anything of this object pass the mask and trigger policy?
bool QueryAdmits(const btCollisionObject* object, std::uint32_t mask, bool hitTriggers) {
    if (object->getUserIndex() == BodyTag) {
        return (static_cast<const BodyData*>(object->getUserPointer())->solidLayers & mask) != 0;
    }
    if (object->getUserIndex() == ColliderTag) {
        const auto* collider = static_cast<const ColliderData*>(object->getUserPointer());
        if (collider->desc.isTrigger && !hitTriggers) return false;
        return (collider->LayerBit() & mask) != 0;
    }
    return false;
}

// Bullet filters compound children only through these process-wide hooks; shapes of this
// service carry their collider, anything else passes.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const ColliderData*>(a->getUserPointer());
    const auto* cb = static_cast<const ColliderData*>(b->getUserPointer());
    if (ca == nullptr || cb == nullptr || ca->matrix != cb->matrix) return true;
    return ca->matrix->Meet(ca->LayerBit(), cb->LayerBit());
}

// Trigger overlaps are tested after the step on the final poses, so the step itself skips all
// narrow-phase work for them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's narrow phase skips pairs of two resting objects; tests made outside the step must
// see them too (a sleeping body stays inside its trigger).
class ServiceDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return testingOutsideStep || btCollisionDispatcher::needsCollision(a, b);
    }

    bool testingOutsideStep = false;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerMatrix& matrix) : matrix(matrix) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const Side a = Describe(static_cast<btCollisionObject*>(proxy0->m_clientObject));
        const Side b = Describe(static_cast<btCollisionObject*>(proxy1->m_clientObject));
        if (!a.known || !b.known) {
            return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                   (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
        }
        return ShouldMeet(a, b, matrix);
    }

private:
    const LayerMatrix& matrix;
};

class RemoveAllPairs : public btOverlapCallback {
public:
    bool processOverlap(btBroadphasePair&) override { return true; }
};

// Collects the (child index on A, child index on B) combinations that touch or penetrate.
class TouchCollector : public btCollisionWorld::ContactResultCallback {
public:
    explicit TouchCollector(const btCollisionObject* a) : a(a) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int index0, const btCollisionObjectWrapper*, int,
                             int index1) override {
        if (point.getDistance() > 0) return 0;
        const bool straight = wrap0->getCollisionObject() == a;
        const std::pair<int, int> touch =
            straight ? std::pair(index0, index1) : std::pair(index1, index0);
        if (std::find(touches.begin(), touches.end(), touch) == touches.end()) {
            touches.push_back(touch);
        }
        return 0;
    }

    std::vector<std::pair<int, int>> touches;

private:
    const btCollisionObject* a;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject* query, std::uint32_t mask, bool hitTriggers)
        : query(query), mask(mask), hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAdmits(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                           hitTriggers);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int index0, const btCollisionObjectWrapper* wrap1, int,
                             int index1) override {
        if (point.getDistance() > 0) return 0;
        const bool queryFirst = wrap0->getCollisionObject() == query;
        const ColliderData* collider = queryFirst ? Resolve(wrap1->getCollisionObject(), index1)
                                                  : Resolve(wrap0->getCollisionObject(), index0);
        if (collider != nullptr && (collider->LayerBit() & mask) != 0) {
            ids.push_back(collider->desc.userId);
        }
        return 0;
    }

    std::vector<std::uint64_t> ids;

private:
    const btCollisionObject* query;
    std::uint32_t mask;
    bool hitTriggers;
};

// Every broadphase object that can pass a query's mask and trigger policy.
class CandidateCollector : public btBroadphaseAabbCallback {
public:
    CandidateCollector(std::vector<const btCollisionObject*>& objects, std::uint32_t mask,
                       bool hitTriggers)
        : objects(objects), mask(mask), hitTriggers(hitTriggers) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (QueryAdmits(object, mask, hitTriggers)) objects.push_back(object);
        return true;
    }

private:
    std::vector<const btCollisionObject*>& objects;
    std::uint32_t mask;
    bool hitTriggers;
};

// The same for the objects whose broadphase boxes a ray segment crosses.
class RayCandidateCollector : public btBroadphaseRayCallback {
public:
    RayCandidateCollector(const btVector3& from, const btVector3& to,
                          std::vector<const btCollisionObject*>& objects, std::uint32_t mask,
                          bool hitTriggers)
        : collector(objects, mask, hitTriggers) {
        // The cached values btCollisionWorld::rayTest gives the broadphase.
        btVector3 direction = to - from;
        direction.normalize();
        for (int a = 0; a < 3; ++a) {
            m_rayDirectionInverse[a] =
                direction[a] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[a];
            m_signs[a] = m_rayDirectionInverse[a] < btScalar(0);
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override { return collector.process(proxy); }

private:
    CandidateCollector collector;
};

// A query ray in double precision: start, unit direction and how far it reaches.
struct QueryRay {
    glm::dvec3 from{0.0};
    glm::dvec3 unit{0.0};
    double length = 0.0;
};

// A box, sphere or capsule of a collider placed in the world, for exact ray tests.
struct RayShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    glm::dvec3 center{0.0};
    glm::dmat3 axes{1.0};  // columns: the shape's own axes in world space
    glm::dvec3 half{0.0};  // box half extents
    double radius = 0.0;
    double halfHeight = 0.0;  // capsule: half the length of its inner segment
    int axis = 1;             // capsule: the local axis of its segment
    double bound = 0.0;       // radius of a sphere around center holding the shape
    std::uint64_t id = 0;
};

// Where a ray first meets a shape.
struct ShapeHit {
    double distance = 0.0;
    glm::dvec3 normal{0.0};
    std::uint64_t id = 0;
};

// The order of hits: nearer first, equal distances by collider id.
bool Before(const ShapeHit& a, const ShapeHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
}

glm::dvec3 Wide(const btVector3& v) {
    return glm::dvec3(v.x(), v.y(), v.z());
}

// Appends the shape placed at transform; shapes of other types are never made by this service.
void AddRayShape(const btCollisionShape* shape, const btTransform& transform, std::uint64_t id,
                 std::vector<RayShape>& out) {
    RayShape s;
    s.id = id;
    s.center = Wide(transform.getOrigin());
    const btMatrix3x3& basis = transform.getBasis();
    s.axes =
        glm::dmat3(Wide(basis.getColumn(0)), Wide(basis.getColumn(1)), Wide(basis.getColumn(2)));
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            s.kind = RayShape::Kind::Box;
            // The margin lies inside Bullet's box, so these are its full half extents.
            s.half = Wide(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
            s.bound = glm::length(s.half);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            s.kind = RayShape::Kind::Sphere;
            s.radius = static_cast<const btSphereShape*>(shape)->getRadius();
            s.bound = s.radius;
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            s.kind = RayShape::Kind::Capsule;
            s.radius = capsule->getRadius();
            s.halfHeight = capsule->getHalfHeight();
            s.axis = capsule->getUpAxis();
            s.bound = s.radius + s.halfHeight;
            break;
        }
        default:
            return;
    }
    out.push_back(s);
}

// Appends the shapes of object that the mask admits: its own, or the compound children's.
void AddRayShapes(const btCollisionObject* object, std::uint32_t mask, std::vector<RayShape>& out) {
    if (object->getUserIndex() == ColliderTag) {
        const auto* collider = static_cast<const ColliderData*>(object->getUserPointer());
        AddRayShape(object->getCollisionShape(), object->getWorldTransform(), collider->desc.userId,
                    out);
    } else if (object->getUserIndex() == BodyTag) {
        const auto* body = static_cast<const BodyData*>(object->getUserPointer());
        const btCompoundShape& compound = *body->compound;
        const int count =
            std::min(compound.getNumChildShapes(), static_cast<int>(body->children.size()));
        for (int i = 0; i < count; ++i) {
            const ColliderData* child = body->children[i];
            if ((child->LayerBit() & mask) == 0) continue;
            AddRayShape(compound.getChildShape(i),
                        object->getWorldTransform() * compound.getChildTransform(i),
                        child->desc.userId, out);
        }
    }
}

// Entry of the ray from (local) origin o along unit d into the sphere of radius r around c;
// false when it misses, starts inside, or the sphere lies behind.
bool EnterSphere(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& c, double r, double& t,
                 glm::dvec3& normal) {
    const glm::dvec3 oc = o - c;
    const double b = glm::dot(oc, d);
    const double k = glm::dot(oc, oc) - r * r;
    if (k < 0) return false;
    const double disc = b * b - k;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    if (t < 0) return false;
    normal = o + d * t - c;
    return true;
}

// Exact first contact of the ray with the shape within the ray's length. A ray starting inside
// the shape does not meet it; one starting on its surface and heading in meets it at 0.
bool Intersect(const RayShape& s, const QueryRay& ray, ShapeHit& hit) {
    glm::dvec3 normal(0.0);
    double t = 0;
    if (s.kind == RayShape::Kind::Sphere) {
        if (!EnterSphere(ray.from, ray.unit, s.center, s.radius, t, normal)) return false;
    } else {
        const glm::dmat3 toLocal = glm::transpose(s.axes);
        const glm::dvec3 o = toLocal * (ray.from - s.center);
        const glm::dvec3 d = toLocal * ray.unit;
        glm::dvec3 local(0.0);
        if (s.kind == RayShape::Kind::Box) {
            // Slab test: the ray is inside the box between the last entry and the first exit.
            double enter = -std::numeric_limits<double>::infinity();
            double exit = std::numeric_limits<double>::infinity();
            int face = -1;
            for (int a = 0; a < 3; ++a) {
                if (d[a] == 0) {
                    if (std::fabs(o[a]) > s.half[a]) return false;
                    continue;
                }
                const double t1 = (-s.half[a] - o[a]) / d[a];
                const double t2 = (s.half[a] - o[a]) / d[a];
                if (std::min(t1, t2) > enter) {
                    enter = std::min(t1, t2);
                    face = a;
                }
                exit = std::min(exit, std::max(t1, t2));
            }
            if (face < 0 || enter > exit || enter < 0) return false;
            t = enter;
            local[face] = d[face] > 0 ? -1.0 : 1.0;
        } else {
            // Capsule: the segment's distance from the start tells inside; the entry is the
            // nearest of the side's and the caps'.
            const int a = s.axis;
            glm::dvec3 onSegment(0.0);
            onSegment[a] = std::clamp(o[a], -s.halfHeight, s.halfHeight);
            const glm::dvec3 off = o - onSegment;
            if (glm::dot(off, off) < s.radius * s.radius) return false;
            bool found = false;
            glm::dvec3 po = o;
            glm::dvec3 pd = d;
            po[a] = 0;
            pd[a] = 0;
            const double qa = glm::dot(pd, pd);
            if (qa > 0) {
                const double qb = glm::dot(po, pd);
                const double qc = glm::dot(po, po) - s.radius * s.radius;
                const double disc = qb * qb - qa * qc;
                if (disc >= 0) {
                    const double side = (-qb - std::sqrt(disc)) / qa;
                    const double along = o[a] + d[a] * side;
                    if (side >= 0 && along >= -s.halfHeight && along <= s.halfHeight) {
                        found = true;
                        t = side;
                        local = po + pd * side;
                    }
                }
            }
            for (double end : {-s.halfHeight, s.halfHeight}) {
                glm::dvec3 cap(0.0);
                cap[a] = end;
                double tc = 0;
                glm::dvec3 nc(0.0);
                if (EnterSphere(o, d, cap, s.radius, tc, nc) && (!found || tc < t)) {
                    found = true;
                    t = tc;
                    local = nc;
                }
            }
            if (!found) return false;
        }
        normal = s.axes * local;
    }
    if (t > ray.length) return false;
    const double length = glm::length(normal);
    hit.distance = t;
    hit.normal = length > 0 ? normal / length : glm::dvec3(0.0);
    hit.id = s.id;
    return true;
}

// Whether the ray may meet the shape: it passes within the shape's bounding sphere, inside the
// ray's reach. Generous by a little, so that rounding never drops a shape the ray meets.
bool MayMeet(const RayShape& s, const QueryRay& ray) {
    const glm::dvec3 toCenter = s.center - ray.from;
    const double along = glm::dot(toCenter, ray.unit);
    const double r = s.bound * (1 + 1e-9) + 1e-9;
    if (along < -r || along > ray.length + r) return false;
    return glm::dot(toCenter, toCenter) - along * along <= r * r;
}

// How far object boxes are widened for ray queries reaching length, for rounding.
float RayBoxPadding(float length) {
    return 0.01f + 1.0e-5f * length;
}

// Working memory of the ray queries, kept between calls so that they allocate nothing.
struct RayScratch {
    std::vector<const btCollisionObject*> objects;
    std::vector<RayShape> shapes;
    std::vector<ShapeHit> hits;
};

std::unique_ptr<btBoxShape> MakeBox(const Vector3& halfExtents) {
    const btVector3 half(std::max(halfExtents.x, MinHalfExtent),
                         std::max(halfExtents.y, MinHalfExtent),
                         std::max(halfExtents.z, MinHalfExtent));
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; thin boxes need a thinner margin.
    box->setMargin(std::min(DefaultBoxMargin, 0.5f * half[half.minAxis()]));
    return box;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& desc) {
    switch (desc.shape) {
        case ColliderDesc::Shape::Box:
            return MakeBox(desc.size * 0.5f);
        case ColliderDesc::Shape::Sphere:
            return std::make_unique<btSphereShape>(desc.radius);
        case ColliderDesc::Shape::Capsule: {
            const float cylinder = std::max(0.0f, desc.height - 2.0f * desc.radius);
            switch (desc.axis) {
                case ColliderDesc::Axis::X:
                    return std::make_unique<btCapsuleShapeX>(desc.radius, cylinder);
                case ColliderDesc::Axis::Y:
                    return std::make_unique<btCapsuleShape>(desc.radius, cylinder);
                case ColliderDesc::Axis::Z:
                    return std::make_unique<btCapsuleShapeZ>(desc.radius, cylinder);
            }
        }
    }
    return nullptr;
}

float Volume(const ColliderDesc& desc) {
    const float sphere = 4.0f / 3.0f * Pi * desc.radius * desc.radius * desc.radius;
    switch (desc.shape) {
        case ColliderDesc::Shape::Box:
            return desc.size.x * desc.size.y * desc.size.z;
        case ColliderDesc::Shape::Sphere:
            return sphere;
        case ColliderDesc::Shape::Capsule:
            return sphere +
                   Pi * desc.radius * desc.radius * std::max(0.0f, desc.height - 2 * desc.radius);
    }
    return 0;
}

// Pose of the shape itself (the collider's frame shifted by its centre).
btTransform ShapeTransform(const ColliderDesc& desc) {
    return ToBullet(desc.pose) * btTransform(btQuaternion::getIdentity(), ToBullet(desc.center));
}

// Distance from point to the collider's surface, 0 inside; shapeWorld is ShapeTransform in world.
float DistanceTo(const ColliderDesc& desc, const btTransform& shapeWorld, const btVector3& point) {
    const btVector3 local = shapeWorld.invXform(point);
    switch (desc.shape) {
        case ColliderDesc::Shape::Box: {
            const btVector3 half = ToBullet(desc.size * 0.5f);
            btVector3 clamped = local;
            for (int i = 0; i < 3; ++i) clamped[i] = std::clamp(clamped[i], -half[i], half[i]);
            return (local - clamped).length();
        }
        case ColliderDesc::Shape::Sphere:
            return std::max(0.0f, local.length() - desc.radius);
        case ColliderDesc::Shape::Capsule: {
            const int axis = static_cast<int>(desc.axis);
            const float halfSegment = std::max(0.0f, desc.height * 0.5f - desc.radius);
            btVector3 onSegment(0, 0, 0);
            onSegment[axis] = std::clamp(local[axis], -halfSegment, halfSegment);
            return std::max(0.0f, (local - onSegment).length() - desc.radius);
        }
    }
    return 0;
}

// A joint frame at anchor whose reference axis (Z for hinges, X for cone-twist) points along axis.
btTransform JointFrame(const Vector3& anchor, const Vector3& axis, const btVector3& reference) {
    btVector3 direction = ToBullet(axis).normalized();
    return btTransform(shortestArcQuat(reference, direction), ToBullet(anchor));
}

float Radians(float degrees) {
    return degrees * Pi / 180.0f;
}

}  // namespace

struct PhysicsWorld::Impl {
    LayerMatrix matrix;
    bool queriesHitTriggers = true;
    bool stepping = false;
    bool anyDirty = false;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<ServiceDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter pairFilter{matrix};

    SlotArray<BodyData, BodyHandle> bodies;
    SlotArray<ColliderData, ColliderHandle> colliders;
    SlotArray<JointData, JointHandle> joints;
    TriggerPairTracker tracker;
    std::vector<TriggerEvent> events;
    RayScratch rays;

    Impl() {
        configuration = std::make_unique<btDefaultCollisionConfiguration>();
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

    ~Impl() {
        joints.ForEach([&](JointData& j) { world->removeConstraint(j.constraint.get()); });
        colliders.ForEach([&](ColliderData& c) {
            if (c.object && c.object->getBroadphaseHandle())
                world->removeCollisionObject(c.object.get());
        });
        bodies.ForEach([&](BodyData& b) { world->removeRigidBody(b.rigidBody.get()); });
    }

    // --- collision objects -------------------------------------------------------------------

    btTransform ObjectTransform(const ColliderData& c) const {
        return c.body ? c.body->Frame() * ShapeTransform(c.desc) : ShapeTransform(c.desc);
    }

    void AddObject(ColliderData& c) {
        c.object->setWorldTransform(ObjectTransform(c));
        c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
        world->addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter,
                                  btBroadphaseProxy::AllFilter);
    }

    // Wakes the bodies whose broadphase boxes touch object, before it moves or goes away: Bullet
    // would leave a body resting on a vanished floor asleep in mid-air.
    void WakeTouching(const btCollisionObject* object) {
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (proxy == nullptr) return;
        btBroadphasePairArray& pairs =
            broadphase->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const btBroadphaseProxy* other = pairs[i].m_pProxy0 == proxy   ? pairs[i].m_pProxy1
                                             : pairs[i].m_pProxy1 == proxy ? pairs[i].m_pProxy0
                                                                           : nullptr;
            if (other == nullptr) continue;
            auto* otherObject = static_cast<btCollisionObject*>(other->m_clientObject);
            if (otherObject->getUserIndex() == BodyTag) otherObject->activate(true);
        }
    }

    // Drops the object's broadphase pairs and finds them again through the filter, after a
    // change the filter depends on (layers, compound children).
    void Refilter(btCollisionObject* object) {
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (proxy == nullptr) return;
        world->updateSingleAabb(object);
        broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
            proxy, dispatcher.get());
        broadphase->setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher.get());
    }

    void RefilterAll() {
        RemoveAllPairs removeAll;
        broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&removeAll,
                                                                          dispatcher.get());
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
            if (proxy == nullptr) continue;
            broadphase->setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax,
                                           dispatcher.get());
        }
    }

    // Moves the body's trigger objects to follow it and refreshes the broadphase boxes.
    void SyncAttachments(BodyData& b) {
        world->updateSingleAabb(b.rigidBody.get());
        const btTransform frame = b.Frame();
        for (ColliderData* c : b.colliders) {
            if (!c->object || c->object->getBroadphaseHandle() == nullptr) continue;
            c->object->setWorldTransform(frame * ShapeTransform(c->desc));
            world->updateSingleAabb(c->object.get());
        }
    }

    // --- bodies ------------------------------------------------------------------------------

    void MarkDirty(BodyData& b) {
        b.dirty = true;
        anyDirty = true;
    }

    void ApplyGravity(BodyData& b) {
        btRigidBody& rb = *b.rigidBody;
        if (b.desc.useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world->getGravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
    }

    void ApplyAngularFactor(BodyData& b) {
        b.rigidBody->setAngularFactor(btVector3(b.desc.freezeRotationX ? 0 : 1,
                                                b.desc.freezeRotationY ? 0 : 1,
                                                b.desc.freezeRotationZ ? 0 : 1));
    }

    void ApplyMotionType(BodyData& b) {
        btRigidBody& rb = *b.rigidBody;
        if (b.desc.isKinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
            // setMassProps marks a massless body static; it is kinematic instead.
            rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(b.desc.mass, b.inertia);
            if (rb.getActivationState() == DISABLE_DEACTIVATION) {
                rb.forceActivationState(ACTIVE_TAG);
            }
            rb.activate(true);
        }
        rb.updateInertiaTensor();
        ApplyGravity(b);
    }

    // Rebuilds the compound from the enabled solid colliders, and with it the centre of mass,
    // the inertia, the joint frames and the broadphase pairs. The body's engine frame stays put.
    void Rebuild(BodyData& b) {
        btCompoundShape& compound = *b.compound;
        while (compound.getNumChildShapes() > 0) {
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        }
        b.retiredShapes.clear();
        b.children.clear();
        b.solidLayers = 0;
        std::vector<btScalar> masses;
        float totalVolume = 0;
        for (ColliderData* c : b.colliders) {
            if (c->desc.isTrigger || !c->desc.enabled) continue;
            compound.addChildShape(ShapeTransform(c->desc), c->shape.get());
            b.children.push_back(c);
            b.solidLayers |= c->LayerBit();
            masses.push_back(Volume(c->desc));
            totalVolume += masses.back();
        }

        btTransform principal = btTransform::getIdentity();
        btVector3 inertia;
        if (b.children.empty()) {
            // A solid ball of radius 0.5, so that a body without colliders still turns sanely.
            inertia = btVector3(1, 1, 1) * (0.1f * b.desc.mass);
        } else {
            for (btScalar& m : masses) {
                m = totalVolume > 0 ? b.desc.mass * m / totalVolume
                                    : b.desc.mass / static_cast<float>(masses.size());
            }
            compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            const btTransform toPrincipal = principal.inverse();
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                compound.updateChildTransform(i, toPrincipal * compound.getChildTransform(i),
                                              false);
            }
            compound.recalculateLocalAabb();
        }

        btRigidBody& rb = *b.rigidBody;
        const btTransform shift = b.principalInverse * principal;
        rb.setWorldTransform(rb.getWorldTransform() * shift);
        rb.setInterpolationWorldTransform(rb.getInterpolationWorldTransform() * shift);
        b.principal = principal;
        b.principalInverse = principal.inverse();
        b.inertia = inertia;
        ApplyMotionType(b);
        b.dirty = false;

        joints.ForEach([&](JointData& j) {
            if (j.bodyA == &b || j.bodyB == &b) ApplyJointFrames(j);
        });
        Refilter(b.rigidBody.get());
    }

    void Flush(BodyData& b) {
        if (b.dirty) Rebuild(b);
    }

    void FlushAll() {
        if (!anyDirty) return;
        bodies.ForEach([&](BodyData& b) { Flush(b); });
        anyDirty = false;
    }

    // --- joints ------------------------------------------------------------------------------

    void ApplyJointFrames(JointData& j) {
        const btTransform a = j.bodyA->principalInverse * j.frameA;
        const btTransform b = j.bodyB ? j.bodyB->principalInverse * j.frameB : j.frameB;
        switch (j.kind) {
            case JointKind::Hinge:
                static_cast<btHingeConstraint*>(j.constraint.get())->setFrames(a, b);
                break;
            case JointKind::ConeTwist:
                static_cast<btConeTwistConstraint*>(j.constraint.get())->setFrames(a, b);
                break;
            case JointKind::Ball: {
                auto* p2p = static_cast<btPoint2PointConstraint*>(j.constraint.get());
                p2p->setPivotA(a.getOrigin());
                p2p->setPivotB(b.getOrigin());
                break;
            }
        }
    }

    // Checks the joined bodies and sets the joint frames so that the present relative pose of
    // the bodies is the joint's rest pose.
    std::unique_ptr<JointData> PrepareJoint(BodyHandle handleA, BodyHandle handleB,
                                            const Vector3& anchorA, const Vector3& anchorB,
                                            const Vector3& axis, const btVector3& reference,
                                            const std::string& operation) {
        BodyData* a = bodies.Get(handleA);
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
        Flush(*a);
        if (b) Flush(*b);
        auto joint = std::make_unique<JointData>();
        joint->bodyA = a;
        joint->bodyB = b;
        joint->frameA = JointFrame(anchorA, axis, reference);
        const btTransform worldFrame = a->Frame() * joint->frameA;
        const btTransform frameOfB = b ? b->Frame() : btTransform::getIdentity();
        joint->frameB =
            btTransform(frameOfB.getBasis().transpose() * worldFrame.getBasis(), ToBullet(anchorB));
        return joint;
    }

    JointHandle AddJoint(std::unique_ptr<JointData> joint) {
        world->addConstraint(joint->constraint.get(), true);
        joint->bodyA->rigidBody->activate(true);
        if (joint->bodyB) joint->bodyB->rigidBody->activate(true);
        return joints.Insert(std::move(joint));
    }

    btRigidBody& RigidBodyB(const JointData& j) const {
        return j.bodyB ? *j.bodyB->rigidBody : btTypedConstraint::getFixedBody();
    }

    // --- colliders ---------------------------------------------------------------------------

    void RemoveColliderData(ColliderHandle handle, ColliderData& c) {
        if (c.desc.enabled) tracker.Forget(c.desc.userId);
        if (c.object && c.object->getBroadphaseHandle()) {
            WakeTouching(c.object.get());
            world->removeCollisionObject(c.object.get());
        }
        if (c.body) {
            std::erase(c.body->colliders, &c);
            if (c.IsCompoundChild()) {
                c.shape->setUserPointer(nullptr);
                c.body->retiredShapes.push_back(std::move(c.shape));
                MarkDirty(*c.body);
            }
        }
        colliders.Erase(handle);
    }

    // --- trigger overlaps --------------------------------------------------------------------

    void GatherTriggerPairs() {
        dispatcher->testingOutsideStep = true;
        btBroadphasePairArray& pairs =
            broadphase->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            if (a->hasContactResponse() && b->hasContactResponse()) continue;
            const Side sa = Describe(a);
            const Side sb = Describe(b);
            if (!sa.known || !sb.known || !ShouldMeet(sa, sb, matrix)) continue;
            // Broadphase boxes overlap; only an exact test tells whether the shapes touch.
            TouchCollector touches(a);
            world->contactPairTest(a, b, touches);
            for (const auto& [indexA, indexB] : touches.touches) {
                const ColliderData* ca = Resolve(a, indexA);
                const ColliderData* cb = Resolve(b, indexB);
                if (ca == nullptr || cb == nullptr) continue;
                if (!matrix.Meet(ca->LayerBit(), cb->LayerBit())) continue;
                if (ca->desc.isTrigger) tracker.AddCurrent(ca->desc.userId, cb->desc.userId);
                if (cb->desc.isTrigger) tracker.AddCurrent(cb->desc.userId, ca->desc.userId);
            }
        }
        dispatcher->testingOutsideStep = false;
    }

    bool HitTriggers(QueryTriggerPolicy policy) const {
        switch (policy) {
            case QueryTriggerPolicy::Ignore:
                return false;
            case QueryTriggerPolicy::Collide:
                return true;
            case QueryTriggerPolicy::UseGlobal:
                break;
        }
        return queriesHitTriggers;
    }

    // The ray of a query with a finite start and direction: false for a zero direction.
    static bool MakeRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                        QueryRay& ray) {
        const glm::dvec3 d(direction);
        const double length = glm::length(d);
        if (!(length >= 1.0e-12)) return false;
        ray.from = glm::dvec3(origin);
        ray.unit = d / length;
        ray.length = std::min(maxDistance, MaxRayLength);
        return true;
    }

    static RayHit ToRayHit(const QueryRay& ray, const ShapeHit& hit) {
        return RayHit{Vector3(ray.from + ray.unit * hit.distance), Vector3(hit.normal),
                      static_cast<float>(hit.distance), hit.id};
    }

    // Every collider the ray meets (all) or the first one by Before, exact for every shape.
    // The broadphase finds the objects whose boxes the ray crosses; each of their admitted
    // shapes is then tested exactly.
    std::vector<RayHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                std::uint32_t mask, QueryTriggerPolicy policy, bool all) {
        if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
            Refuse("Raycast", "origin, direction or distance is not finite");
            return {};
        }
        QueryRay ray;
        if (maxDistance <= 0 || mask == 0 || !MakeRay(origin, direction, maxDistance, ray)) {
            return {};
        }
        FlushAll();
        RayScratch& s = rays;
        s.objects.clear();
        s.shapes.clear();
        s.hits.clear();
        const btVector3 from = ToBullet(origin);
        const btVector3 to = ToBullet(Vector3(ray.from + ray.unit * ray.length));
        // Object boxes are only as tight as single precision, and a ray may graze a shape
        // right at its box; widened boxes keep every shape the exact test may report.
        const btScalar pad = RayBoxPadding(static_cast<float>(ray.length));
        const btVector3 padding(pad, pad, pad);
        RayCandidateCollector collector(from, to, s.objects, mask, HitTriggers(policy));
        broadphase->rayTest(from, to, collector, -padding, padding);
        for (const btCollisionObject* object : s.objects) AddRayShapes(object, mask, s.shapes);
        ShapeHit hit;
        for (const RayShape& shape : s.shapes) {
            if (!Intersect(shape, ray, hit)) continue;
            if (all || s.hits.empty()) {
                s.hits.push_back(hit);
            } else if (Before(hit, s.hits.front())) {
                s.hits.front() = hit;
            }
        }
        std::sort(s.hits.begin(), s.hits.end(), Before);
        std::vector<RayHit> result;
        result.reserve(s.hits.size());
        for (const ShapeHit& h : s.hits) result.push_back(ToRayHit(ray, h));
        return result;
    }

    // Gathers the shapes of the whole fan with one broadphase query, then settles each ray
    // with the same exact tests as CastRay, on the shapes whose bounding spheres it passes.
    void CastFan(const Vector3& origin, const std::vector<Vector3>& directions, float maxDistance,
                 std::uint32_t mask, QueryTriggerPolicy policy,
                 std::vector<std::optional<RayHit>>& out) {
        out.assign(directions.size(), std::nullopt);
        if (!IsFinite(origin) || std::isnan(maxDistance)) {
            Refuse("RaycastFan", "origin or distance is not finite");
            return;
        }
        for (std::size_t i = 0; i < directions.size(); ++i) {
            if (!IsFinite(directions[i])) {
                Refuse("RaycastFan", "direction " + std::to_string(i) + " is not finite");
                break;
            }
        }
        if (maxDistance <= 0 || mask == 0 || directions.empty()) return;
        FlushAll();

        // The box around every ray's segment holds each object box a ray crosses.
        const float length = std::min(maxDistance, MaxRayLength);
        btVector3 boxMin = ToBullet(origin);
        btVector3 boxMax = boxMin;
        for (const Vector3& direction : directions) {
            QueryRay ray;
            if (!IsFinite(direction) || !MakeRay(origin, direction, maxDistance, ray)) continue;
            const btVector3 to = ToBullet(Vector3(ray.from + ray.unit * ray.length));
            boxMin.setMin(to);
            boxMax.setMax(to);
        }
        const btScalar pad = RayBoxPadding(length);
        const btVector3 padding(pad, pad, pad);
        RayScratch& s = rays;
        s.objects.clear();
        s.shapes.clear();
        CandidateCollector collector(s.objects, mask, HitTriggers(policy));
        broadphase->aabbTest(boxMin - padding, boxMax + padding, collector);
        for (const btCollisionObject* object : s.objects) AddRayShapes(object, mask, s.shapes);
        if (s.shapes.empty()) return;

        for (std::size_t i = 0; i < directions.size(); ++i) {
            QueryRay ray;
            if (!IsFinite(directions[i]) || !MakeRay(origin, directions[i], maxDistance, ray)) {
                continue;
            }
            bool found = false;
            ShapeHit best;
            ShapeHit hit;
            for (const RayShape& shape : s.shapes) {
                if (!MayMeet(shape, ray) || !Intersect(shape, ray, hit)) continue;
                if (!found || Before(hit, best)) {
                    found = true;
                    best = hit;
                }
            }
            if (found) out[i] = ToRayHit(ray, best);
        }
    }

    std::vector<std::uint64_t> Overlap(btCollisionShape& shape, const btTransform& transform,
                                       std::uint32_t mask, QueryTriggerPolicy policy) {
        if (mask == 0) return {};
        FlushAll();
        btCollisionObject query;
        query.setCollisionShape(&shape);
        query.setWorldTransform(transform);
        OverlapCollector collector(&query, mask, HitTriggers(policy));
        dispatcher->testingOutsideStep = true;
        world->contactTest(&query, collector);
        dispatcher->testingOutsideStep = false;
        std::vector<std::uint64_t>& ids = collector.ids;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    }
};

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
    // that the broadphase can file it with the resting objects.
    w.bodies.ForEach([&](BodyData& b) {
        const bool awake = b.rigidBody->isActive();
        if (awake || b.awakeAtLastSync) w.SyncAttachments(b);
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

// --- bodies ----------------------------------------------------------------------------------

BodyHandle PhysicsWorld::AddBody(const BodyDesc& desc) {
    BodyDesc d = desc;
    if (!CheckPose(d.pose, "AddBody")) return {};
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
    auto body = std::make_unique<BodyData>();
    body->desc = d;
    body->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(d.mass, nullptr, body->compound.get(),
                                                  btVector3(1, 1, 1));
    info.m_startWorldTransform = ToBullet(d.pose);
    body->rigidBody = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body->rigidBody;
    rb.setUserIndex(BodyTag);
    rb.setUserPointer(body.get());
    rb.setSleepingThresholds(0.1f, 0.1f);
    w.world->addRigidBody(&rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    w.ApplyAngularFactor(*body);
    w.Rebuild(*body);
    if (!d.isKinematic) {
        rb.setLinearVelocity(ToBullet(d.linearVelocity));
        rb.setAngularVelocity(ToBullet(d.angularVelocity));
    }
    return w.bodies.Insert(std::move(body));
}

void PhysicsWorld::RemoveBody(BodyHandle handle) {
    Impl& w = *impl;
    BodyData* b = w.bodies.Get(handle);
    if (b == nullptr) return;
    std::vector<JointHandle> doomedJoints;
    w.joints.ForEach([&](JointData& j) {
        if (j.bodyA == b || j.bodyB == b) doomedJoints.push_back(w.joints.Find(&j));
    });
    for (JointHandle j : doomedJoints) RemoveJoint(j);
    const std::vector<ColliderData*> attached = b->colliders;
    for (ColliderData* c : attached) w.RemoveColliderData(w.colliders.Find(c), *c);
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
    b->rigidBody->setLinearVelocity(ToBullet(velocity));
    b->rigidBody->activate(true);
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
    b->rigidBody->setAngularVelocity(ToBullet(velocity) * b->rigidBody->getAngularFactor());
    b->rigidBody->activate(true);
}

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
    b->desc.mass = mass;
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
    b->desc.drag = drag;
    b->desc.angularDrag = angularDrag;
}

Vector3 PhysicsWorld::GetCenterOfMass(BodyHandle handle) const {
    BodyData* b = impl->bodies.Get(handle);
    if (b == nullptr) return Vector3(0.0f);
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
    w.Flush(*b);
    btRigidBody& rb = *b->rigidBody;
    const btVector3 center = rb.getCenterOfMassPosition();
    const btVector3 position = ToBullet(explosionPosition);
    float distance = (center - position).length();
    if (!b->children.empty()) {
        const btTransform frame = b->Frame();
        distance = std::numeric_limits<float>::max();
        for (const ColliderData* c : b->children) {
            distance =
                std::min(distance, DistanceTo(c->desc, frame * ShapeTransform(c->desc), position));
        }
    }
    if (radius > 0 && distance > radius) return;
    const float magnitude = radius > 0 ? force * (1 - distance / radius) : force;
    btVector3 direction = center - (position - btVector3(0, upwardsModifier, 0));
    if (direction.length2() < 1.0e-12f) return;
    direction.normalize();
    rb.applyCentralImpulse(direction * magnitude);
    rb.activate(true);
}

// --- colliders -------------------------------------------------------------------------------

ColliderHandle PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    Impl& w = *impl;
    ColliderDesc d = desc;
    if (!CheckPose(d.pose, "AddCollider") || !CheckLayer(d.layer, "AddCollider")) return {};
    if (!IsFinite(d.center)) {
        Refuse("AddCollider", "center is not finite");
        return {};
    }
    switch (d.shape) {
        case ColliderDesc::Shape::Box:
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
    if (d.body.IsSet()) {
        body = w.bodies.Get(d.body);
        if (body == nullptr) {
            Refuse("AddCollider", "its body does not exist");
            return {};
        }
    }
    auto collider = std::make_unique<ColliderData>();
    ColliderData& c = *collider;
    c.matrix = &w.matrix;
    c.body = body;
    c.desc = d;
    c.shape = MakeShape(d);
    c.shape->setUserPointer(&c);
    if (body) body->colliders.push_back(&c);
    if (c.IsCompoundChild()) {
        if (d.enabled) w.MarkDirty(*body);
    } else {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserIndex(ColliderTag);
        c.object->setUserPointer(&c);
        int flags =
            body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (d.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        // Moved only by this service, which refreshes their boxes itself.
        c.object->forceActivationState(ISLAND_SLEEPING);
        if (d.enabled) w.AddObject(c);
    }
    return w.colliders.Insert(std::move(collider));
}

void PhysicsWorld::RemoveCollider(ColliderHandle handle) {
    ColliderData* c = impl->colliders.Get(handle);
    if (c) impl->RemoveColliderData(handle, *c);
}

bool PhysicsWorld::IsValid(ColliderHandle collider) const {
    return impl->colliders.Get(collider) != nullptr;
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
    if (c->IsCompoundChild()) {
        w.MarkDirty(*c->body);
    } else {
        c->object->setWorldTransform(w.ObjectTransform(*c));
        c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
        if (c->object->getBroadphaseHandle()) {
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
    return ToEngine(c->body->Frame() * ToBullet(c->desc.pose));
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
    w.world->removeConstraint(j->constraint.get());
    j->bodyA->rigidBody->activate(true);
    if (j->bodyB) j->bodyB->rigidBody->activate(true);
    w.joints.Erase(handle);
}

bool PhysicsWorld::IsValid(JointHandle joint) const {
    return impl->joints.Get(joint) != nullptr;
}

// --- queries ---------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerPolicy policy) const {
    auto hits = impl->CastRay(origin, direction, maxDistance, layerMask, policy, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RayHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                             float maxDistance, std::uint32_t layerMask,
                                             QueryTriggerPolicy policy) const {
    return impl->CastRay(origin, direction, maxDistance, layerMask, policy, true);
}

void PhysicsWorld::RaycastFan(const Vector3& origin, const std::vector<Vector3>& directions,
                              float maxDistance, std::uint32_t layerMask, QueryTriggerPolicy policy,
                              std::vector<std::optional<RayHit>>& out) const {
    impl->CastFan(origin, directions, maxDistance, layerMask, policy, out);
}

std::vector<std::uint64_t> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                       std::uint32_t layerMask,
                                                       QueryTriggerPolicy policy) const {
    if (!IsFinite(center) || !IsFinite(radius) || radius < 0) {
        Refuse("OverlapSphere", "center and radius must be finite, radius >= 0");
        return {};
    }
    btSphereShape sphere(radius);
    return impl->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBullet(center)),
                         layerMask, policy);
}

std::vector<std::uint64_t> PhysicsWorld::OverlapBox(const Vector3& center,
                                                    const Vector3& halfExtents,
                                                    const Quaternion& rotation,
                                                    std::uint32_t layerMask,
                                                    QueryTriggerPolicy policy) const {
    Quaternion q = rotation;
    if (!IsFinite(center) || !IsFinite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 ||
        halfExtents.z < 0 || !Normalize(q)) {
        Refuse("OverlapBox", "center, half extents (>= 0) and rotation must be finite");
        return {};
    }
    const auto box = MakeBox(halfExtents);
    return impl->Overlap(*box, btTransform(ToBullet(q), ToBullet(center)), layerMask, policy);
}

}  // namespace nw
