#pragma once
// Internal to platform/physics: the hooks by which a PhysicsWorld filters Bullet's pairs by its
// layer matrix, and the callbacks that collect contacts and query candidates.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace nw::physics_detail {

struct BodyData;
struct ColliderData;
struct LayerMatrix;

// What the filters need to know about one collision object.
struct Side {
    bool known = false;
    const BodyData* body = nullptr;
    std::uint32_t layers = 0;
    bool trigger = false;
};

// What the filters need to know about object; unknown for objects not made by the world.
Side Describe(const btCollisionObject* object);
// Static pairs never interact, a body never meets itself, and the layer matrix must allow it.
bool ShouldMeet(const Side& a, const Side& b, const LayerMatrix& matrix);
// The collider a hit on object reports: the object's own, or the compound child at childIndex.
const ColliderData* Resolve(const btCollisionObject* object, int childIndex);
// Object-level test of a query: can anything of this object pass the mask and trigger policy?
bool QueryAdmits(const btCollisionObject* object, std::uint32_t mask, bool hitTriggers);
// Bullet filters compound children only through these process-wide hooks; shapes of the
// world carry their collider, anything else passes.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b);
// Trigger overlaps are tested after the step on the final poses, so the step itself skips all
// narrow-phase work for them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info);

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
                                 btBroadphaseProxy* proxy1) const override;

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
                             int index0, const btCollisionObjectWrapper*, int, int index1) override;

    std::vector<std::pair<int, int>> touches;

private:
    const btCollisionObject* a;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject* query, std::uint32_t mask, bool hitTriggers)
        : query(query), mask(mask), hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int index0, const btCollisionObjectWrapper* wrap1, int,
                             int index1) override;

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

    bool process(const btBroadphaseProxy* proxy) override;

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
                          bool hitTriggers);

    bool process(const btBroadphaseProxy* proxy) override { return collector.process(proxy); }

private:
    CandidateCollector collector;
};

}  // namespace nw::physics_detail
