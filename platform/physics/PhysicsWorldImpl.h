#pragma once
// Internal to platform/physics: the records a PhysicsWorld keeps of its bodies, colliders and
// joints, and the implementation object its source files share. Included only by the
// PhysicsWorld*.cpp files of this folder.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/SlotArray.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldFilters.h"
#include "platform/physics/RayShapeMath.h"
#include "platform/physics/TriggerPairTracker.h"

namespace nw {

namespace physics_detail {

// Tags in btCollisionObject::getUserIndex telling what getUserPointer points to.
constexpr int BodyTag = 1;
constexpr int ColliderTag = 2;

// Bullet works in single precision; longer rays lose their accuracy near the far end anyway.
constexpr float MaxRayLength = 1.0e6f;
constexpr float DefaultBoxMargin = 0.04f;
constexpr float MinHalfExtent = 1.0e-4f;
constexpr float Pi = 3.14159265358979f;

// Formats a number for a log line.
std::string Num(float value);
// Logs that operation was refused and why.
void Refuse(const std::string& operation, const std::string& reason);
bool IsFinite(float v);
using nw::IsFinite;
// Unit rotation, or false when q cannot be normalised.
bool Normalize(Quaternion& q);
// Normalises the pose's rotation; false (with an error) when the pose is not usable.
bool CheckPose(PhysicsPose& pose, const char* operation);
// False (with an error) for a layer outside 0..31.
bool CheckLayer(int layer, const char* operation);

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
    // ShapeTransform(desc), kept with desc.pose (desc.center never changes).
    btTransform shapeTransform = btTransform::getIdentity();
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers have an object of their own; solid colliders of a body are
    // children of the body's compound shape instead.
    std::unique_ptr<btCollisionObject> object;
    // Stamped when the shape is made; a trigger pair's remembered test holds only for it.
    std::uint64_t revision = 0;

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
    // Stamped at every rebuild of the compound (see ColliderData::revision).
    std::uint64_t revision = 0;

    btTransform Frame() const { return rigidBody->getWorldTransform() * principalInverse; }
};

enum class JointKind { Hinge, Ball, ConeTwist };

struct JointData {
    JointKind kind = JointKind::Hinge;
    BodyData* bodyA = nullptr;
    BodyData* bodyB = nullptr;  // null: joined to the world
    // Joint frames relative to each body's engine frame (B: world frame when bodyB is null).
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    std::unique_ptr<btTypedConstraint> constraint;
};

// What a fan's rays take from its directions and its reach, whatever the start: kept while
// both stay the same (a guard walking straight or standing keeps its directions).
struct FanRays {
    // What the rest was made from.
    std::vector<Vector3> directions;
    float maxDistance = 0;
    // The rest holds for directions and maxDistance; false when a direction was refused, so
    // that the refusal is reported again.
    bool known = false;
    // No direction has a vertical part.
    bool horizontal = true;
    // Whether direction i gives a ray, and its unit direction.
    std::vector<char> made;
    std::vector<glm::dvec3> units;
    // The least and the greatest coordinates of the far ends less the start, over the
    // directions long enough to have one (none: both 0). Rounding is monotonic, so the start
    // plus these gives the corners of the fan's box that the ends themselves give.
    Vector3 endsMin{0.0f};
    Vector3 endsMax{0.0f};
};

// Working memory of the ray queries, kept between calls so that they allocate nothing.
struct RayScratch {
    std::vector<const btCollisionObject*> objects;
    std::vector<RayShape> shapes;
    std::vector<ShapeHit> hits;
    // The rays of the last fan cast without a memo.
    FanRays fanRays;
    // A fan's candidate shapes prepared for its start, and the same nearest first.
    std::vector<RayFanShape> fanShapes;
    std::vector<RayFanShape*> fanOrder;
    // The broadphase nodes still to visit in a box query.
    std::vector<const btDbvtNode*> nodes;
};

// The last exact test of a trigger pair after a step: the touching (child on A, child on B)
// combinations found with both objects at these poses and shape revisions. The test is a pure
// function of them, so while neither object moves or changes the answer is reused. While one
// object is a box or a sphere that every shape of the other certainly overlaps (its centre deep
// inside, or a sphere reaching deep in), a test that found them all touching holds at other
// such poses.
struct TouchMemo {
    btTransform poseA;
    btTransform poseB;
    std::uint64_t revisionA = 0;
    std::uint64_t revisionB = 0;
    std::uint64_t seenAtStep = 0;
    // The test was made while one object, a box or sphere, was certainly overlapped by this many
    // shapes of the other (all of them); 0 when it was not.
    int sunk = 0;
    std::vector<std::pair<int, int>> touches;
};

struct ObjectPairHash {
    std::size_t operator()(const std::pair<const void*, const void*>& p) const {
        const std::hash<const void*> hash;
        return hash(p.first) * 31 + hash(p.second);
    }
};

}  // namespace physics_detail

struct RaycastFanMemo::Data {
    physics_detail::FanRays rays;
    // The last answer, which holds again for the same rays from the same start while the
    // candidate shapes (those the box and the filter admit) are the same to the bit, in the
    // same order: the answer is worked out from these alone.
    bool answerKnown = false;
    Vector3 origin{0.0f};
    std::vector<physics_detail::RayShape> shapes;
    std::vector<std::optional<RayHit>> hits;
};

struct PhysicsWorld::Impl {
    using BodyData = physics_detail::BodyData;
    using ColliderData = physics_detail::ColliderData;
    using JointData = physics_detail::JointData;

    physics_detail::LayerMatrix matrix;
    bool queriesHitTriggers = true;
    bool stepping = false;
    bool anyDirty = false;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<physics_detail::ServiceDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    physics_detail::PairFilter pairFilter{matrix};

    SlotArray<BodyData, BodyHandleTag> bodies;
    SlotArray<ColliderData, ColliderHandleTag> colliders;
    SlotArray<JointData, JointHandleTag> joints;
    TriggerPairTracker tracker;
    std::vector<TriggerEvent> events;
    physics_detail::RayScratch rays;
    std::uint64_t lastRevision = 0;
    std::uint64_t gatherStep = 0;
    std::unordered_map<std::pair<const void*, const void*>, physics_detail::TouchMemo,
                       physics_detail::ObjectPairHash>
        touchMemos;

    Impl();
    ~Impl();

    // Collision objects (PhysicsWorldColliders.cpp).
    btTransform ObjectTransform(const ColliderData& c) const;
    void AddObject(ColliderData& c);
    // Wakes the bodies whose broadphase boxes touch object, before it moves or goes away: Bullet
    // would leave a body resting on a vanished floor asleep in mid-air.
    void WakeTouching(const btCollisionObject* object);
    // Drops the object's broadphase pairs and finds them again through the filter, after a
    // change the filter depends on (layers, compound children).
    void Refilter(btCollisionObject* object);
    void RefilterAll();
    // Moves the body's trigger objects to follow it and refreshes the broadphase boxes.
    void SyncAttachments(BodyData& b);
    void RemoveColliderData(ColliderHandle handle, ColliderData& c);

    // Bodies (PhysicsWorldBodies.cpp).
    void MarkDirty(BodyData& b) {
        b.dirty = true;
        anyDirty = true;
    }
    void ApplyGravity(BodyData& b);
    void ApplyAngularFactor(BodyData& b);
    void ApplyMotionType(BodyData& b);
    // Rebuilds the compound from the enabled solid colliders, and with it the centre of mass,
    // the inertia, the joint frames and the broadphase pairs. The body's engine frame stays put.
    void Rebuild(BodyData& b);
    void Flush(BodyData& b) {
        if (b.dirty) Rebuild(b);
    }
    void FlushAll() {
        if (!anyDirty) return;
        bodies.ForEach([&](BodyData& b) { Flush(b); });
        anyDirty = false;
    }

    // Joints (PhysicsWorldJoints.cpp).
    void ApplyJointFrames(JointData& j);
    // Checks the joined bodies and sets the joint frames so that the present relative pose of
    // the bodies is the joint's rest pose.
    std::unique_ptr<JointData> PrepareJoint(BodyHandle handleA, BodyHandle handleB,
                                            const Vector3& anchorA, const Vector3& anchorB,
                                            const Vector3& axis, const btVector3& reference,
                                            const std::string& operation);
    JointHandle AddJoint(std::unique_ptr<JointData> joint);
    btRigidBody& RigidBodyB(const JointData& j) const;

    // Trigger overlaps after a step (PhysicsWorld.cpp).
    void GatherTriggerPairs();
    // The touching child combinations of a trigger pair, tested again only when either object
    // moved or changed since the last step's test.
    const std::vector<std::pair<int, int>>& Touches(btCollisionObject* a, btCollisionObject* b);

    // Queries (PhysicsWorldQueries.cpp).
    bool HitTriggers(QueryTriggerPolicy policy) const;
    // The ray of a query with a finite start and direction: false for a zero direction.
    static bool MakeRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                        physics_detail::QueryRay& ray);
    static RayHit ToRayHit(const physics_detail::QueryRay& ray,
                           const physics_detail::ShapeHit& hit);
    // Every collider the ray meets (all) or the first one by Before, exact for every shape.
    std::vector<RayHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                std::uint32_t mask, QueryTriggerPolicy policy, bool all);
    // One nearest hit per direction, the shapes gathered once for the whole fan.
    void CastFan(const Vector3& origin, const std::vector<Vector3>& directions, float maxDistance,
                 std::uint32_t mask, QueryTriggerPolicy policy,
                 std::vector<std::optional<RayHit>>& out, RaycastFanMemo::Data* memo);
    // Makes fan's rays from directions, refusing the first direction that is not finite.
    static void MakeFanRays(const std::vector<Vector3>& directions, float maxDistance,
                            physics_detail::FanRays& fan);
    // The nearest hit of each of fan's rays from origin among the fan's prepared shapes.
    void CastFanRays(const Vector3& origin, const physics_detail::FanRays& fan, float length,
                     std::vector<std::optional<RayHit>>& out);
    std::vector<std::uint64_t> Overlap(btCollisionShape& shape, const btTransform& transform,
                                       std::uint32_t mask, QueryTriggerPolicy policy);
};

}  // namespace nw
