/*
 * Tells Bullet which pairs may interact and turns its contact and query callbacks into collider
 * results. Objects are traced back to their records through the user index and user pointer, so
 * both must be set before an object enters the world. Layers are tested in two stages: first per
 * object, where a body counts with the union of its children's layers, then per child shape,
 * because that union can admit a child that should not take part.
 */
#include "platform/physics/PhysicsWorldFilters.h"

#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace nw::physics_detail {

// An object with neither tag keeps known false, which sends PairFilter to Bullet's ordinary group
// test.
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

bool ShouldMeet(const Side& a, const Side& b, const LayerMatrix& matrix) {
    if (a.body == nullptr && b.body == nullptr) return false;
    // Stops a body's trigger from pairing with that body or with another of its triggers. Two null
    // bodies cannot reach this line, so equality here means one shared body.
    if (a.body == b.body) return false;
    return matrix.Meet(a.layers, b.layers);
}

const ColliderData* Resolve(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == ColliderTag) {
        return static_cast<const ColliderData*>(object->getUserPointer());
    }
    if (object->getUserIndex() == BodyTag) {
        const auto* body = static_cast<const BodyData*>(object->getUserPointer());
        // Relies on Rebuild filling children in compound order. An index outside the list, such as
        // -1 for no child, yields null, which callers must expect.
        if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) {
            return body->children[childIndex];
        }
    }
    return nullptr;
}

bool QueryAdmits(const btCollisionObject* object, std::uint32_t mask, bool hitTriggers) {
    if (object->getUserIndex() == BodyTag) {
        // The union is only a first sieve: layers 0b1010 pass a mask of 0b1000 although the child
        // on 0b0010 does not match, so hits need a check per collider. A body without solid
        // children has no layers and is never admitted.
        return (static_cast<const BodyData*>(object->getUserPointer())->solidLayers & mask) != 0;
    }
    if (object->getUserIndex() == ColliderTag) {
        const auto* collider = static_cast<const ColliderData*>(object->getUserPointer());
        if (collider->desc.isTrigger && !hitTriggers) return false;
        return (collider->LayerBit() & mask) != 0;
    }
    return false;
}

bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const ColliderData*>(a->getUserPointer());
    const auto* cb = static_cast<const ColliderData*>(b->getUserPointer());
    // The hook serves the whole process, so it can meet shapes without a collider or with
    // different matrices. No single matrix could decide those.
    if (ca == nullptr || cb == nullptr || ca->matrix != cb->matrix) return true;
    return ca->matrix->Meet(ca->LayerBit(), cb->LayerBit());
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    const Side a = Describe(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const Side b = Describe(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    // Both directions must agree, as in Bullet's default filter, when either object is not one of
    // ours.
    if (!a.known || !b.known) {
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    }
    return ShouldMeet(a, b, matrix);
}

btScalar TouchCollector::addSingleResult(btManifoldPoint& point,
                                         const btCollisionObjectWrapper* wrap0, int, int index0,
                                         const btCollisionObjectWrapper*, int, int index1) {
    // Bullet also reports points that are close but still apart, with a positive distance; exactly
    // 0 counts as touching.
    if (point.getDistance() > 0) return 0;
    // Bullet may hand over the two objects in swapped order. If the first one is not a, indices 5
    // and 2 are stored as (2, 5), so a's child always comes first.
    const bool straight = wrap0->getCollisionObject() == a;
    const std::pair<int, int> touch =
        straight ? std::pair(index0, index1) : std::pair(index1, index0);
    // One pair of shapes can give several contact points, but is recorded once.
    if (std::find(touches.begin(), touches.end(), touch) == touches.end()) {
        touches.push_back(touch);
    }
    return 0;
}

bool OverlapCollector::needsCollision(btBroadphaseProxy* proxy) const {
    // Replaces Bullet's group and mask test, so rejected objects never reach the narrow phase.
    return QueryAdmits(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                       hitTriggers);
}

btScalar OverlapCollector::addSingleResult(btManifoldPoint& point,
                                           const btCollisionObjectWrapper* wrap0, int, int index0,
                                           const btCollisionObjectWrapper* wrap1, int, int index1) {
    if (point.getDistance() > 0) return 0;
    const bool queryFirst = wrap0->getCollisionObject() == query;
    // The collider wanted is on the side that is not the query object, whichever order Bullet
    // used.
    const ColliderData* collider = queryFirst ? Resolve(wrap1->getCollisionObject(), index1)
                                              : Resolve(wrap0->getCollisionObject(), index0);
    if (collider != nullptr && (collider->LayerBit() & mask) != 0) {
        // An id is added per contact point, so the same collider can appear more than once.
        ids.push_back(collider->desc.userId);
    }
    return 0;
}

bool CandidateCollector::process(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (QueryAdmits(object, mask, hitTriggers)) objects.push_back(object);
    // Keeps the search going so that every candidate is gathered, not just the first.
    return true;
}

RayCandidateCollector::RayCandidateCollector(const btVector3& from, const btVector3& to,
                                             std::vector<const btCollisionObject*>& objects,
                                             std::uint32_t mask, bool hitTriggers)
    : collector(objects, mask, hitTriggers) {
    // The cached values btCollisionWorld::rayTest gives the broadphase.
    btVector3 direction = to - from;
    // The two points must differ, since a zero vector cannot be normalized.
    direction.normalize();
    for (int a = 0; a < 3; ++a) {
        // A large finite number stands in for the reciprocal of 0. A direction of (0, 0, -1) gives
        // inverses (large, large, -1) and signs (0, 0, 1), which pick the box face the ray enters
        // first.
        m_rayDirectionInverse[a] =
            direction[a] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[a];
        m_signs[a] = m_rayDirectionInverse[a] < btScalar(0);
    }
    // With a unit direction this is the segment's length, so boxes beyond the end point are left
    // out.
    m_lambda_max = direction.dot(to - from);
}

}  // namespace nw::physics_detail
