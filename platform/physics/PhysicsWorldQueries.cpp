/*
 * Answers ray, ray fan and overlap queries. For rays the broadphase merely gathers candidate
 * objects, whose shapes are copied into double-precision RayShape values and tested exactly;
 * overlaps go through Bullet's contactTest instead. Pending compound rebuilds are flushed before
 * the world is searched. The ray queries share the scratch vectors in Impl::rays, so two of them
 * must not run at the same time on one world, although the public methods are const.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/physics/BulletConversions.h"
#include "platform/physics/PhysicsWorldShapes.h"

namespace nw {

using namespace physics_detail;
using bullet::ToBullet;
using bullet::ToEngine;

namespace {

glm::dvec3 Wide(const btVector3& v) {
    return glm::dvec3(v.x(), v.y(), v.z());
}

// The shape placed at transform, for exact ray tests; false for shapes of types this service
// never makes.
bool MakeRayShape(const btCollisionShape* shape, const btTransform& transform, std::uint64_t id,
                  RayShape& s) {
    // Fields that the shape's kind does not use are left alone, so when a caller reuses s they
    // keep what the previous shape put there.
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
            // The bound is the radius of a sphere about the centre that holds the whole shape; for
            // a box it is the half diagonal, so half extents (3, 4, 12) give 13.
            s.bound = glm::length(s.half);
            return true;
        case SPHERE_SHAPE_PROXYTYPE:
            s.kind = RayShape::Kind::Sphere;
            s.radius = static_cast<const btSphereShape*>(shape)->getRadius();
            s.bound = s.radius;
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            s.kind = RayShape::Kind::Capsule;
            s.radius = capsule->getRadius();
            // Bullet's half height covers the cylinder without its caps, hence the radius added in
            // the bound: radius 0.5 and half height 1 reach 1.5 from the centre.
            s.halfHeight = capsule->getHalfHeight();
            s.axis = capsule->getUpAxis();
            s.bound = s.radius + s.halfHeight;
            return true;
        }
        default:
            return false;
    }
}

// Calls take with each shape of object that the mask admits: its own, or the compound
// children's.
template <typename Take>
void ForEachRayShape(const btCollisionObject* object, std::uint32_t mask, Take&& take) {
    RayShape s;
    if (object->getUserIndex() == ColliderTag) {
        // The mask is not tested here, since this object stands for a single collider and the
        // callers' object filter was already given the mask.
        const auto* collider = static_cast<const ColliderData*>(object->getUserPointer());
        if (MakeRayShape(object->getCollisionShape(), object->getWorldTransform(),
                         collider->desc.userId, s)) {
            take(s);
        }
    } else if (object->getUserIndex() == BodyTag) {
        const auto* body = static_cast<const BodyData*>(object->getUserPointer());
        const btCompoundShape& compound = *body->compound;
        // Index i must name the same collider in the compound and in children; the smaller count
        // keeps it in range for both.
        const int count =
            std::min(compound.getNumChildShapes(), static_cast<int>(body->children.size()));
        for (int i = 0; i < count; ++i) {
            const ColliderData* child = body->children[i];
            // A body is gathered as one object though its children may be on different layers, so
            // the mask is applied again per child. With children on layers 0 and 3 and mask 8, the
            // second one alone is taken.
            if ((child->LayerBit() & mask) == 0) continue;
            // Child transforms are relative to Bullet's body frame, so the object's world
            // transform applies directly, without the principal frame.
            if (MakeRayShape(compound.getChildShape(i),
                             object->getWorldTransform() * compound.getChildTransform(i),
                             child->desc.userId, s)) {
                take(s);
            }
        }
    }
}

// Appends the objects the query admits whose broadphase boxes touch [boxMin, boxMax], in the
// order btDbvtBroadphase::aabbTest reports them: the moving objects' tree, then the resting
// ones', each depth first. Walked here with a kept stack and the filter inline, rather than
// through the broadphase's callbacks.
void CollectInBox(const btDbvtBroadphase& broadphase, const btVector3& boxMin,
                  const btVector3& boxMax, std::uint32_t mask, bool hitTriggers,
                  std::vector<const btDbvtNode*>& nodes,
                  std::vector<const btCollisionObject*>& objects) {
    const btDbvtVolume bounds = btDbvtVolume::FromMM(boxMin, boxMax);
    for (const btDbvt& tree : broadphase.m_sets) {
        if (tree.m_root == nullptr) continue;
        nodes.clear();
        nodes.push_back(tree.m_root);
        while (!nodes.empty()) {
            const btDbvtNode* node = nodes.back();
            nodes.pop_back();
            if (!Intersect(node->volume, bounds)) continue;
            if (node->isinternal()) {
                // The last node pushed is visited first, so childs[1] and everything under it
                // comes before childs[0]. Swapping the two lines would change the order in which
                // objects are reported.
                nodes.push_back(node->childs[0]);
                nodes.push_back(node->childs[1]);
                continue;
            }
            // Reached for leaves alone: Bullet keeps childs and data in a union, so data is a
            // proxy pointer just when the node is not internal.
            const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (QueryAdmits(object, mask, hitTriggers)) objects.push_back(object);
        }
    }
}

template <typename T>
bool SameElements(const std::vector<T>& a, const std::vector<T>& b) {
    // Compares bytes, so 0 and -0 count as different and a NaN equals its own copy. T must
    // therefore have no padding. Empty vectors are settled first because their data() may be null,
    // which memcmp does not allow.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Whether the shapes are the same to the bit, one by one: all that their exact ray tests read.
bool SameShapes(const std::vector<RayShape>& a, const std::vector<RayShape>& b) {
    // Order counts: the same shapes listed in another order are taken as different, which costs a
    // fresh computation but cannot give a wrong answer.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const RayShape& x = a[i];
        const RayShape& y = b[i];
        if (x.kind != y.kind || x.id != y.id || x.axis != y.axis || !SameBits(x.center, y.center) ||
            !SameBits(x.axes, y.axes) || !SameBits(x.half, y.half) ||
            !SameBits(x.radius, y.radius) || !SameBits(x.halfHeight, y.halfHeight) ||
            !SameBits(x.bound, y.bound)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// An explicit policy wins over the world's setting; queriesHitTriggers is read for UseGlobal.
bool PhysicsWorld::Impl::HitTriggers(QueryTriggerPolicy policy) const {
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

bool PhysicsWorld::Impl::MakeRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 QueryRay& ray) {
    const glm::dvec3 d(direction);
    const double length = glm::length(d);
    // Written as a negated >= so that a NaN length is refused along with one that is too short to
    // normalise.
    if (!(length >= 1.0e-12)) return false;
    ray.from = glm::dvec3(origin);
    ray.unit = d / length;
    // An infinite maxDistance is cut to MaxRayLength here, which is why the callers refuse NaN but
    // let infinity through.
    ray.length = std::min(maxDistance, MaxRayLength);
    return true;
}

RayHit PhysicsWorld::Impl::ToRayHit(const QueryRay& ray, const ShapeHit& hit) {
    // The point is worked out in double precision and narrowed at the end, so a long ray does not
    // gather single-precision error along the way.
    return RayHit{Vector3(ray.from + ray.unit * hit.distance), Vector3(hit.normal),
                  static_cast<float>(hit.distance), hit.id};
}

std::vector<RayHit> PhysicsWorld::Impl::CastRay(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, std::uint32_t mask,
                                                QueryTriggerPolicy policy, bool all) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Refuse("Raycast", "origin, direction or distance is not finite");
        return {};
    }
    QueryRay ray;
    // These cases are ordinary misses and give an empty result without a log line. MakeRay stands
    // last, and ray is not read unless it succeeded.
    if (maxDistance <= 0 || mask == 0 || !MakeRay(origin, direction, maxDistance, ray)) {
        return {};
    }
    // A dirty body still has its old compound and broadphase box, so the search would meet shapes
    // that have since been changed.
    FlushAll();
    RayScratch& s = rays;
    // Clearing keeps the vectors' capacity, so repeated queries stop allocating once they have
    // grown large enough.
    s.objects.clear();
    s.shapes.clear();
    s.hits.clear();
    const btVector3 from = ToBullet(origin);
    // The rounded far end serves the broadphase search; the exact tests below use ray itself, in
    // double precision.
    const btVector3 to = ToBullet(Vector3(ray.from + ray.unit * ray.length));
    // Object boxes are only as tight as single precision, and a ray may graze a shape
    // right at its box; widened boxes keep every shape the exact test may report.
    const btScalar pad = RayBoxPadding(static_cast<float>(ray.length));
    const btVector3 padding(pad, pad, pad);
    RayCandidateCollector collector(from, to, s.objects, mask, HitTriggers(policy));
    broadphase->rayTest(from, to, collector, -padding, padding);
    for (const btCollisionObject* object : s.objects) {
        ForEachRayShape(object, mask, [&](const RayShape& shape) { s.shapes.push_back(shape); });
    }
    ShapeHit hit;
    for (const RayShape& shape : s.shapes) {
        if (!Intersect(shape, ray, hit)) continue;
        // For a single cast the list never holds more than one hit: the first one found goes in,
        // and a later one replaces it when Before puts it ahead. The sort at the end then has
        // nothing to do.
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

void PhysicsWorld::Impl::MakeFanRays(const std::vector<Vector3>& directions, float maxDistance,
                                     FanRays& fan) {
    const std::size_t count = directions.size();
    const float length = std::min(maxDistance, MaxRayLength);
    fan.directions = directions;
    fan.maxDistance = maxDistance;
    // Entries of units whose made flag stays 0 are not written below and may hold values from an
    // earlier fan, so made must be checked before units is read.
    fan.made.assign(count, 0);
    fan.units.resize(count);
    // The start itself is a corner of the box: the ends less the start are bounded by 0.
    fan.endsMin = Vector3(0.0f);
    fan.endsMax = Vector3(0.0f);
    fan.horizontal = true;
    bool refused = false;
    QueryRay ray;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& d = directions[i];
        // A direction that is not finite loses its own ray while the others are still made. The
        // first one is logged, so a fan full of bad directions gives one line.
        if (!IsFinite(d)) {
            if (!refused) {
                Refuse("RaycastFan", "direction " + std::to_string(i) + " is not finite");
                refused = true;
            }
            continue;
        }
        // A ray's direction has no vertical part exactly when d has none.
        fan.horizontal = fan.horizontal && d.y == 0;
        // A direction too short to give a ray widens the box at most.
        const float size = glm::length(d);
        // The bar is a tenth of the one in MakeRay, so a direction close to that limit cannot give
        // a ray and yet be left out of the box through rounding.
        if (size >= 1.0e-13f) {
            // For d = (3, 0, 4) and a length of 10, size is 5 and end is (6, 0, 8): endsMax grows
            // to that while endsMin stays at 0.
            const Vector3 end = d * (length / size);
            fan.endsMin = glm::min(fan.endsMin, end);
            fan.endsMax = glm::max(fan.endsMax, end);
        }
        // The zero origin is a placeholder, since the unit direction is all that is taken from
        // ray.
        if (MakeRay(Vector3(0.0f), d, maxDistance, ray)) {
            fan.made[i] = 1;
            fan.units[i] = ray.unit;
        }
    }
    fan.known = !refused;
}

void PhysicsWorld::Impl::CastFan(const Vector3& origin, const std::vector<Vector3>& directions,
                                 float maxDistance, std::uint32_t mask, QueryTriggerPolicy policy,
                                 std::vector<std::optional<RayHit>>& out,
                                 RaycastFanMemo::Data* memo) {
    // Whatever happens afterwards, out has one entry per direction, and an entry left empty means
    // no hit. The early returns and CastFanRays rely on this.
    out.assign(directions.size(), std::nullopt);
    if (!IsFinite(origin) || std::isnan(maxDistance)) {
        Refuse("RaycastFan", "origin or distance is not finite");
        return;
    }
    RayScratch& s = rays;
    // Calls without a memo share the world's one scratch fan, so alternating between two sets of
    // directions makes the rays anew every time.
    FanRays& fan = memo ? memo->rays : s.fanRays;
    const std::size_t count = directions.size();
    const float length = std::min(maxDistance, MaxRayLength);
    // Done before the early return below, so a direction that is not finite is reported even when
    // the mask or the distance rules out a hit.
    if (!fan.known || !SameBits(fan.maxDistance, maxDistance) ||
        !SameElements(fan.directions, directions)) {
        MakeFanRays(directions, maxDistance, fan);
        // The answer was for other rays.
        if (memo) memo->answerKnown = false;
    }
    // A remembered answer is left in place here: it still belongs to the rays, start and shapes
    // stored beside it.
    if (maxDistance <= 0 || mask == 0 || count == 0) return;

    // The box around every ray's segment holds each object box a ray crosses. Its corners come
    // from single-precision ends, which lie within a few ten-millionths of the length and the
    // start's distance from the rays' own; the box is widened by far more than that.
    const btVector3 boxMin = ToBullet(origin + fan.endsMin);
    const btVector3 boxMax = ToBullet(origin + fan.endsMax);
    FlushAll();

    // Rounding error grows with the size of the coordinates as well as with the length. A ray of
    // 50 from (200, 0, -300) has a reach of 350, which adds 0.0035 to the padding.
    const float reach =
        length + std::max({std::fabs(origin.x), std::fabs(origin.y), std::fabs(origin.z)});
    const btScalar pad = RayBoxPadding(length) + 1.0e-5f * reach;
    const btVector3 padding(pad, pad, pad);
    const glm::dvec3 from(origin);
    const bool hitTriggers = HitTriggers(policy);
    s.objects.clear();
    s.shapes.clear();
    CollectInBox(*broadphase, boxMin - padding, boxMax + padding, mask, hitTriggers, s.nodes,
                 s.objects);

    for (const btCollisionObject* object : s.objects) {
        ForEachRayShape(object, mask, [&](const RayShape& shape) { s.shapes.push_back(shape); });
    }
    // The answer is worked out from the rays, the start and these shapes alone: when they are
    // all as last time, so is the answer.
    if (memo && memo->answerKnown && fan.known && SameBits(memo->origin, origin) &&
        SameShapes(memo->shapes, s.shapes)) {
        // The mask and the trigger policy need no comparison of their own, because they act solely
        // by choosing which shapes were gathered and compared.
        out = memo->hits;
        return;
    }
    // Every ray starts at origin: each shape is prepared for rays from there once, and boxes
    // that no horizontal ray can meet are left out of a horizontal fan. Boxes come first, then
    // the other shapes, which keep referring to their entries in shapes.
    s.fanShapes.clear();
    for (const RayShape& shape : s.shapes) {
        if (shape.kind != RayShape::Kind::Box) continue;
        s.fanShapes.emplace_back(shape, from);
        // The test needs the prepared shape, so the box is added first and taken off again when no
        // ray of the fan could meet it.
        if (fan.horizontal && s.fanShapes.back().MissesHorizontalRays()) s.fanShapes.pop_back();
    }
    for (const RayShape& shape : s.shapes) {
        if (shape.kind != RayShape::Kind::Box) s.fanShapes.emplace_back(shape, from);
    }
    // With no candidates out keeps its empty entries, and the memo below still remembers that as
    // an answer.
    if (!s.fanShapes.empty()) CastFanRays(origin, fan, length, out);
    if (memo) {
        // After a refused direction the answer is stored but not marked as known. The next call
        // then makes the rays again and repeats the report.
        memo->answerKnown = fan.known;
        memo->origin = origin;
        memo->shapes = s.shapes;
        memo->hits = out;
    }
}

// Candidates are sorted by the nearest distance at which they could be met, and each ray walks
// them in that order until no later one can beat its best hit. Expects fanShapes prepared for this
// same origin and out already sized to the fan with empty entries.
void PhysicsWorld::Impl::CastFanRays(const Vector3& origin, const FanRays& fan, float length,
                                     std::vector<std::optional<RayHit>>& out) {
    RayScratch& s = rays;
    s.fanOrder.clear();
    // Pointers are sorted instead of the shapes; they hold as long as nothing is added to
    // fanShapes, which CastFan has finished filling by now.
    for (RayFanShape& shape : s.fanShapes) s.fanOrder.push_back(&shape);
    std::sort(s.fanOrder.begin(), s.fanOrder.end(), [](const RayFanShape* a, const RayFanShape* b) {
        return a->Bound().nearest < b->Bound().nearest;
    });

    RayFanShape* const* first = s.fanOrder.data();
    RayFanShape* const* last = first + s.fanOrder.size();
    const std::size_t count = fan.made.size();
    const char* made = fan.made.data();
    const glm::dvec3* units = fan.units.data();
    std::optional<RayHit>* hits = out.data();
    // The last face normal and the shape and face it came from, carried over from one ray to the
    // next.
    const RayFanShape* normalShape = nullptr;
    int normalFace = -1;
    glm::dvec3 normal(0.0);
    QueryRay ray;
    ray.from = glm::dvec3(origin);
    ray.length = length;
    for (std::size_t i = 0; i < count; ++i) {
        if (!made[i]) continue;
        ray.unit = units[i];
        bool found = false;
        ShapeHit best;
        ShapeHit hit;
        const RayFanShape* bestShape = nullptr;
        int bestFace = -1;
        for (RayFanShape* const* c = first; c != last; ++c) {
            const RayFanShape& candidate = **c;
            // With bounds 2, 5 and 9 and a hit at 6 on the first shape, the second is still tested
            // and the third ends the walk. The comparison is strict because a shape whose bound
            // equals the best distance can still tie, and Before then decides.
            if (found && candidate.Bound().nearest > best.distance) break;
            int face = -1;
            // The face is reset for every candidate, so a shape for which Meet names no face
            // leaves -1 and keeps the normal in hit.
            if (!candidate.MayMeet(ray) || !candidate.Meet(ray, hit, face)) continue;
            if (!found || Before(hit, best)) {
                found = true;
                best = hit;
                bestShape = &candidate;
                bestFace = face;
            }
        }
        if (!found) continue;
        if (bestFace >= 0) {
            // Neighbouring rays mostly meet the same face: its normal is kept from ray to ray.
            if (bestShape != normalShape || bestFace != normalFace) {
                normalShape = bestShape;
                normalFace = bestFace;
                normal = bestShape->FaceNormal(bestFace);
            }
            best.normal = normal;
        }
        hits[i] = ToRayHit(ray, best);
    }
}

// The shape is borrowed for the length of the call, and the result lists user ids in ascending
// order, without repeats.
std::vector<std::uint64_t> PhysicsWorld::Impl::Overlap(btCollisionShape& shape,
                                                       const btTransform& transform,
                                                       std::uint32_t mask,
                                                       QueryTriggerPolicy policy) {
    if (mask == 0) return {};
    FlushAll();
    // A temporary object that is never added to the world: contactTest compares it with the
    // world's objects and leaves the broadphase as it was.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(transform);
    OverlapCollector collector(&query, mask, HitTriggers(policy));
    // The flag is raised just around contactTest and must be lowered again before the next step
    // uses the same dispatcher.
    dispatcher->testingOutsideStep = true;
    world->contactTest(&query, collector);
    dispatcher->testingOutsideStep = false;
    std::vector<std::uint64_t>& ids = collector.ids;
    // An id may be collected more than once, and unique removes neighbouring duplicates alone, so
    // the ids are sorted first: 7, 3, 7 becomes 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// --- queries ---------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerPolicy policy) const {
    // With all set to false CastRay returns at most one hit, so front() is the first by Before.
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
                              std::vector<std::optional<RayHit>>& out, RaycastFanMemo* memo) const {
    // The memo's storage is made at its first use and belongs to the memo, so it is the caller who
    // decides how long the remembered rays and answer live.
    if (memo && !memo->data_) memo->data_ = std::make_unique<RaycastFanMemo::Data>();
    impl->CastFan(origin, directions, maxDistance, layerMask, policy, out,
                  memo ? memo->data_.get() : nullptr);
}

RaycastFanMemo::RaycastFanMemo() = default;
// Defined here, where Data is a complete type, as destroying it through data_ requires.
RaycastFanMemo::~RaycastFanMemo() = default;
// A copy starts out empty and fills itself at its first fan; the remembered answer is not shared
// or duplicated.
RaycastFanMemo::RaycastFanMemo(const RaycastFanMemo&) {}
RaycastFanMemo& RaycastFanMemo::operator=(const RaycastFanMemo& other) {
    // Assignment likewise takes nothing from other and drops what this memo held, except on
    // self-assignment, which keeps it.
    if (this != &other) data_.reset();
    return *this;
}

std::vector<std::uint64_t> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                       std::uint32_t layerMask,
                                                       QueryTriggerPolicy policy) const {
    if (!IsFinite(center) || !IsFinite(radius) || radius < 0) {
        Refuse("OverlapSphere", "center and radius must be finite, radius >= 0");
        return {};
    }
    // The shape lives on the stack, which suffices because Overlap has finished with it on return.
    // A radius of 0 is accepted.
    btSphereShape sphere(radius);
    return impl->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBullet(center)),
                         layerMask, policy);
}

std::vector<std::uint64_t> PhysicsWorld::OverlapBox(const Vector3& center,
                                                    const Vector3& halfExtents,
                                                    const Quaternion& rotation,
                                                    std::uint32_t layerMask,
                                                    QueryTriggerPolicy policy) const {
    // Normalize works in place, so it is given a copy. It comes last in the condition below, and
    // once that has passed q is a unit rotation.
    Quaternion q = rotation;
    if (!IsFinite(center) || !IsFinite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 ||
        halfExtents.z < 0 || !Normalize(q)) {
        Refuse("OverlapBox", "center, half extents (>= 0) and rotation must be finite");
        return {};
    }
    // The box must stay owned here until Overlap returns, since it is passed on by reference.
    const auto box = MakeBox(halfExtents);
    return impl->Overlap(*box, btTransform(ToBullet(q), ToBullet(center)), layerMask, policy);
}

}  // namespace nw
