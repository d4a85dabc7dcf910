#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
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
                nodes.push_back(node->childs[0]);
                nodes.push_back(node->childs[1]);
                continue;
            }
            const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (QueryAdmits(object, mask, hitTriggers)) objects.push_back(object);
        }
    }
}

}  // namespace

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
    if (!(length >= 1.0e-12)) return false;
    ray.from = glm::dvec3(origin);
    ray.unit = d / length;
    ray.length = std::min(maxDistance, MaxRayLength);
    return true;
}

RayHit PhysicsWorld::Impl::ToRayHit(const QueryRay& ray, const ShapeHit& hit) {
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

void PhysicsWorld::Impl::CastFan(const Vector3& origin, const std::vector<Vector3>& directions,
                                 float maxDistance, std::uint32_t mask, QueryTriggerPolicy policy,
                                 std::vector<std::optional<RayHit>>& out) {
    out.assign(directions.size(), std::nullopt);
    if (!IsFinite(origin) || std::isnan(maxDistance)) {
        Refuse("RaycastFan", "origin or distance is not finite");
        return;
    }
    RayScratch& s = rays;
    s.fanRayMade.assign(directions.size(), 0);
    bool refused = false;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        if (IsFinite(directions[i])) {
            s.fanRayMade[i] = 1;
        } else if (!refused) {
            Refuse("RaycastFan", "direction " + std::to_string(i) + " is not finite");
            refused = true;
        }
    }
    if (maxDistance <= 0 || mask == 0 || directions.empty()) return;
    FlushAll();

    // The box around every ray's segment holds each object box a ray crosses. Its corners come
    // from single-precision ends, which lie within a few ten-millionths of the length and the
    // start's distance from the rays' own; the box is widened by far more than that. (A
    // direction too short to give a ray widens it at most.) The rays themselves are made only
    // when there is something to meet.
    const float length = std::min(maxDistance, MaxRayLength);
    btVector3 boxMin = ToBullet(origin);
    btVector3 boxMax = boxMin;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const float size = glm::length(directions[i]);
        if (!s.fanRayMade[i] || !(size >= 1.0e-13f)) continue;
        const btVector3 to = ToBullet(origin + directions[i] * (length / size));
        boxMin.setMin(to);
        boxMax.setMax(to);
    }
    const float reach =
        length + std::max({std::fabs(origin.x), std::fabs(origin.y), std::fabs(origin.z)});
    const btScalar pad = RayBoxPadding(length) + 1.0e-5f * reach;
    const btVector3 padding(pad, pad, pad);
    s.objects.clear();
    s.shapes.clear();
    CollectInBox(*broadphase, boxMin - padding, boxMax + padding, mask, HitTriggers(policy),
                 s.nodes, s.objects);
    for (const btCollisionObject* object : s.objects) AddRayShapes(object, mask, s.shapes);
    if (s.shapes.empty()) return;

    s.fanRays.resize(directions.size());
    for (std::size_t i = 0; i < directions.size(); ++i) {
        if (s.fanRayMade[i] && !MakeRay(origin, directions[i], maxDistance, s.fanRays[i])) {
            s.fanRayMade[i] = 0;
        }
    }

    // Every ray starts at origin: each shape's bounding sphere and its start in the shape's frame
    // are worked out once. Taken nearest first, a ray stops at the first shape that lies
    // wholly beyond its best hit so far.
    const glm::dvec3 from(origin);
    s.fanShapes.clear();
    for (const RayShape& shape : s.shapes) {
        s.fanShapes.push_back({RaySphereBound(shape, from), LocalStart(shape, from), &shape});
    }
    std::sort(s.fanShapes.begin(), s.fanShapes.end(),
              [](const RayScratch::FanShape& a, const RayScratch::FanShape& b) {
                  return a.bound.nearest < b.bound.nearest;
              });

    for (std::size_t i = 0; i < directions.size(); ++i) {
        if (!s.fanRayMade[i]) continue;
        const QueryRay& ray = s.fanRays[i];
        bool found = false;
        ShapeHit best;
        ShapeHit hit;
        for (const RayScratch::FanShape& candidate : s.fanShapes) {
            if (found && candidate.bound.nearest > best.distance) break;
            if (!candidate.bound.MayMeet(ray) ||
                !Intersect(*candidate.shape, ray, candidate.start, hit)) {
                continue;
            }
            if (!found || Before(hit, best)) {
                found = true;
                best = hit;
            }
        }
        if (found) out[i] = ToRayHit(ray, best);
    }
}

std::vector<std::uint64_t> PhysicsWorld::Impl::Overlap(btCollisionShape& shape,
                                                       const btTransform& transform,
                                                       std::uint32_t mask,
                                                       QueryTriggerPolicy policy) {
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
