/*
 * Keeps the physics world's bodies, colliders and joints matched to the components that want them.
 * The Add and Remove methods only edit lists, queue old handles for removal and set dirty_; Flush
 * later does the work in the world. It removes first, then creates bodies, then attaches colliders
 * and joints, because both of these need the handles of finished bodies. While delivering_ is set
 * Flush refuses, and the changes wait in the lists.
 */
#include "platform/physics/PhysicsSubsystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSubsystemImpl.h"
#include "platform/physics/Rigidbody.h"

namespace nw {

using namespace physics_poses;

namespace {
// A root entity has depth 0 and its child 1, so a parent's depth is smaller than that of its
// descendants.
int DepthOf(const Entity& entity) {
    int depth = 0;
    for (const Entity* e = entity.GetParent(); e; e = e->GetParent()) ++depth;
    return depth;
}

template <class T>
void EraseRef(std::vector<Ref<T>>& list, const T& item) {
    // Refs whose object is gone are dropped in the same pass.
    std::erase_if(list, [&item](const Ref<T>& r) { return r.Get() == &item || !r; });
}

}  // namespace

PhysicsSubsystem::PhysicsSubsystem(const PhysicsSettings* settings) {
    const PhysicsSettings defaults;
    ApplySettings(settings ? *settings : defaults);
}

PhysicsSubsystem::~PhysicsSubsystem() = default;

PhysicsSubsystem* PhysicsSubsystem::Get() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetSubsystem<PhysicsSubsystem>() : nullptr;
}

void PhysicsSubsystem::ApplySettings(const PhysicsSettings& settings) {
    std::vector<std::string> errors;
    settings.Validate(errors);
    for (const std::string& line : errors) Log::Error(line);

    const Vector3& g = settings.gravity;
    // A gravity that is not finite is passed over, and the world keeps the value it already has.
    if (IsFinite(g)) world_.SetGravity(g);
    world_.SetQueriesHitTriggers(settings.queriesHitTriggers);
    // The list gets exactly LayerCount entries: with six names in the settings the rest stay
    // empty, and names beyond LayerCount are not copied.
    layerNames_.assign(PhysicsWorld::LayerCount, std::string());
    const std::size_t named = std::min(settings.layers.size(), layerNames_.size());
    std::copy_n(settings.layers.begin(), named, layerNames_.begin());
    for (const LayerPair& pair : settings.ignoreLayerCollisions) {
        // Out-of-range pairs were reported above; the world would only refuse them again.
        if (pair.a < 0 || pair.a >= PhysicsWorld::LayerCount || pair.b < 0 ||
            pair.b >= PhysicsWorld::LayerCount) {
            continue;
        }
        world_.SetLayerCollision(pair.a, pair.b, false);
    }
}

const std::string& PhysicsSubsystem::GetLayerName(int layer) const {
    // The result is a reference, so the empty name must outlive the call.
    static const std::string none;
    if (layer < 0 || layer >= static_cast<int>(layerNames_.size())) return none;
    return layerNames_[layer];
}

Ref<Collider> PhysicsSubsystem::Lookup(std::uint64_t userId) const {
    auto it = byId_.find(userId);
    return it == byId_.end() ? Ref<Collider>() : it->second;
}

// An entry in byId_ is not enough, because a disabled collider keeps its entry; it must also be
// registered and have a live handle.
Collider* PhysicsSubsystem::FindCollider(std::uint64_t userId) const {
    Collider* collider = Lookup(userId).Get();
    return collider && collider->registered_ && IsLive(*collider) ? collider : nullptr;
}

// --- registration ----------------------------------------------------------------------------

void PhysicsSubsystem::AddRigidbody(Rigidbody& body) {
    if (body.registered_) return;
    // A refused body keeps registered_ false, so a later RemoveRigidbody for it returns at once
    // and leaves the accepted body alone.
    for (Rigidbody* other : body.GetEntity().GetComponents<Rigidbody>()) {
        if (other != &body && other->registered_) {
            Log::Error(fmt::format("Rigidbody on \"{}\": the entity already has a Rigidbody; "
                                   "this one is ignored",
                                   body.GetEntity().GetPath()),
                       &body);
            return;
        }
    }
    body.registered_ = true;
    bodies_.emplace_back(&body);
    dirty_ = true;
}

void PhysicsSubsystem::RemoveRigidbody(Rigidbody& body) {
    if (!body.registered_) return;
    body.registered_ = false;
    EraseRef(bodies_, body);
    // The world is not touched here, since this may run during trigger delivery. A body removed
    // before its first Flush has no handle and nothing to queue.
    if (body.handle_.IsSet()) doomedBodies_.push_back(body.handle_);
    body.handle_ = {};
    body.hasMoveTarget_ = false;
    // CreateBody uses these as starting velocities; without the reset, values from before the
    // removal could start the next world body moving.
    body.velocity_ = Vector3(0.0f);
    body.angularVelocity_ = Vector3(0.0f);
    dirty_ = true;
}

void PhysicsSubsystem::AddCollider(Collider& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    // Clearing the flag gives a collider that was refused earlier a fresh try when it is enabled
    // again.
    collider.failed_ = false;
    colliders_.emplace_back(&collider);
    byId_[collider.GetInstanceId()] = Ref<Collider>(&collider);
    dirty_ = true;
}

void PhysicsSubsystem::RemoveCollider(Collider& collider) {
    if (!collider.registered_) return;
    collider.registered_ = false;
    // The entry in byId_ stays, so that DeliverTriggers can still look up a disabled collider and
    // report its Exit.
    EraseRef(colliders_, collider);
    if (collider.handle_.IsSet()) doomedColliders_.push_back(collider.handle_);
    collider.handle_ = {};
    collider.body_.Reset();
    collider.bodyHandle_ = {};
    dirty_ = true;
}

// Forgets the collider and its pairs before any handler runs. A later Exit event from the world
// for one of these pairs then finds nothing in pairs_ and is not delivered a second time.
void PhysicsSubsystem::ReleaseCollider(Collider& collider) {
    RemoveCollider(collider);
    const std::uint64_t id = collider.GetInstanceId();
    byId_.erase(id);
    std::vector<Pair> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first == id || it->second == id) {
            ended.push_back(*it);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    // The exits go out in the order of the pairs' ids.
    std::sort(ended.begin(), ended.end());
    // Outside a frame the whole scene is going; nobody is left to care.
    if (!inFrame_) return;
    const Ref<Collider> self(&collider);
    // This can run inside another delivery, when a handler destroys a collider at once. Setting
    // the flag to false afterwards would let Flush change the world while the outer delivery is
    // still going, so the old value is put back.
    const bool wasDelivering = delivering_;
    delivering_ = true;
    for (const Pair& pair : ended) {
        // The id has already left byId_, so the collider's own side of the pair comes from self.
        const Ref<Collider> trigger = pair.first == id ? self : Lookup(pair.first);
        const Ref<Collider> other = pair.second == id ? self : Lookup(pair.second);
        if (trigger && other) DeliverPair(Call::Exit, trigger, other);
    }
    delivering_ = wasDelivering;
}

void PhysicsSubsystem::AddJoint(CharacterJoint& joint) {
    if (joint.registered_) return;
    joint.registered_ = true;
    joint.failed_ = false;
    joints_.emplace_back(&joint);
    dirty_ = true;
}

void PhysicsSubsystem::RemoveJoint(CharacterJoint& joint) {
    if (!joint.registered_) return;
    joint.registered_ = false;
    EraseRef(joints_, joint);
    if (joint.handle_.IsSet()) doomedJoints_.push_back(joint.handle_);
    joint.handle_ = {};
    dirty_ = true;
}

// --- applying changes ------------------------------------------------------------------------

bool PhysicsSubsystem::Flush() {
    if (delivering_) return false;
    if (!dirty_) return true;
    // Cleared before the work, so that a change noted while the steps below run stays pending for
    // the next Flush.
    dirty_ = false;

    // Colliders and joints go before bodies, so those switched off together with their body are
    // removed while it still exists.
    for (ColliderHandle h : doomedColliders_) world_.RemoveCollider(h);
    for (JointHandle h : doomedJoints_) world_.RemoveJoint(h);
    for (BodyHandle h : doomedBodies_) world_.RemoveBody(h);
    doomedColliders_.clear();
    doomedJoints_.clear();
    doomedBodies_.clear();
    std::erase_if(bodies_, [](const Ref<Rigidbody>& r) { return !r; });
    std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r; });
    std::erase_if(joints_, [](const Ref<CharacterJoint>& r) { return !r; });

    for (const Ref<Rigidbody>& body : bodies_) {
        if (!world_.IsValid(body->handle_)) CreateBody(*body);
    }
    SortBodies();
    // Each collider is visited, not just the new ones, because a body that came or went changes
    // the owner of colliders that did not change themselves.
    for (const Ref<Collider>& collider : colliders_) SyncAttachment(*collider);
    for (const Ref<CharacterJoint>& joint : joints_) SyncJoint(*joint);
    return true;
}

void PhysicsSubsystem::CreateBody(Rigidbody& body) {
    BodyDesc desc;
    desc.pose = PoseOf(body.GetTransform());
    desc.mass = body.mass_;
    if (!std::isfinite(desc.mass) || desc.mass <= 0) {
        Log::Error(fmt::format("Rigidbody on \"{}\": mass must be finite and > 0 (got {}); 1 is "
                               "used",
                               body.GetEntity().GetPath(), body.mass_),
                   &body);
        // The replacement is written back to the component, so the same value is not reported
        // again when the body is next created.
        body.mass_ = desc.mass = 1.0f;
    }
    desc.drag = body.drag_;
    desc.angularDrag = body.angularDrag_;
    // One bad value replaces both: drag 2 with angularDrag -1 ends as 0 and 0.05.
    if (!std::isfinite(desc.drag) || desc.drag < 0 || !std::isfinite(desc.angularDrag) ||
        desc.angularDrag < 0) {
        Log::Error(fmt::format("Rigidbody on \"{}\": drag and angularDrag must be finite and "
                               ">= 0 (got {}, {}); 0 and 0.05 are used",
                               body.GetEntity().GetPath(), body.drag_, body.angularDrag_),
                   &body);
        body.drag_ = desc.drag = 0.0f;
        body.angularDrag_ = desc.angularDrag = 0.05f;
    }
    desc.isKinematic = body.isKinematic_;
    desc.useGravity = body.useGravity_;
    desc.freezeRotationX = body.freezeRotationX_;
    desc.freezeRotationY = body.freezeRotationY_;
    desc.freezeRotationZ = body.freezeRotationZ_;
    desc.linearVelocity = body.velocity_;
    desc.angularVelocity = body.angularVelocity_;
    body.handle_ = world_.AddBody(desc);
    // PushBodies compares the entity with this pose; starting equal, a new body is not taken for
    // one that was moved.
    body.lastPose_ = desc.pose;
    // The world body now holds the velocities. Left here, they would be applied again if the body
    // were created anew.
    body.velocity_ = Vector3(0.0f);
    body.angularVelocity_ = Vector3(0.0f);
}

// Depths are counted afresh, as entities may have changed parents since the last sort. Bodies at
// depths 2, 0, 2, 1 come out as 0, 1, 2, 2, with the two at depth 2 in their former order.
void PhysicsSubsystem::SortBodies() {
    for (const Ref<Rigidbody>& body : bodies_) body->depth_ = DepthOf(body->GetEntity());
    std::stable_sort(
        bodies_.begin(), bodies_.end(),
        [](const Ref<Rigidbody>& a, const Ref<Rigidbody>& b) { return a->depth_ < b->depth_; });
}

// Walks up from the collider's own entity and takes the nearest body that is registered and live
// in the world. A disabled Rigidbody is passed over, so its colliders go to the next body above,
// or become static when there is none.
Rigidbody* PhysicsSubsystem::FindOwningBody(const Collider& collider) const {
    for (const Entity* e = &collider.GetEntity(); e; e = e->GetParent()) {
        for (Rigidbody* body : e->GetComponents<Rigidbody>()) {
            if (body->registered_ && world_.IsValid(body->handle_)) return body;
        }
    }
    return nullptr;
}

void PhysicsSubsystem::SyncAttachment(Collider& collider) {
    Rigidbody* body = FindOwningBody(collider);
    // The handle is compared as well as the component: a Rigidbody disabled and enabled again is
    // the same object with a new world body, and the collider must be attached to that one.
    const bool sameBody =
        collider.body_.Get() == body && (body == nullptr || body->handle_ == collider.bodyHandle_);
    if (sameBody && !collider.shapeChanged_) {
        // A refused collider is left alone until its shape or body changes, which keeps its error
        // from being logged at every Flush.
        if (world_.IsValid(collider.handle_) || collider.failed_) return;
    }
    if (world_.IsValid(collider.handle_)) world_.RemoveCollider(collider.handle_);
    CreateWorldCollider(collider, body);
}

void PhysicsSubsystem::CreateWorldCollider(Collider& collider, Rigidbody* body) {
    collider.handle_ = {};
    // Recorded before the shape is tried, so that a failed attempt also counts as made for this
    // body and SyncAttachment does not repeat it.
    collider.body_ = Ref<Rigidbody>(body);
    collider.bodyHandle_ = body ? body->handle_ : BodyHandle{};
    collider.shapeChanged_ = false;
    collider.failed_ = false;

    const Transform& t = collider.GetTransform();
    const Vector3 lossy = t.GetLossyScale();
    ColliderDesc desc;
    std::string error;
    if (!collider.FillShape(desc, glm::abs(lossy), error)) {
        Log::Error(fmt::format("{} on \"{}\": {}; it takes no part in physics until changed",
                               collider.GetTypeName(), collider.GetEntity().GetPath(), error),
                   &collider);
        collider.failed_ = true;
        return;
    }
    // The shape gets the scale without signs, but the offset keeps them: centre (1, 0, 0) under
    // scale (-2, 1, 1) becomes (-2, 0, 0), on the mirrored side.
    desc.center = collider.center_ * lossy;
    desc.layer = collider.GetEntity().GetLayer();
    desc.isTrigger = collider.isTrigger_;
    desc.userId = collider.GetInstanceId();
    desc.body = collider.bodyHandle_;
    const PhysicsPose world = PoseOf(t);
    // An attached collider is placed in its body's frame, a static one in the world. With an
    // unrotated body at x = 10 and the collider's entity at x = 12, the pose is x = 2.
    desc.pose = body ? Relative(PoseOf(body->GetTransform()), world) : world;

    collider.handle_ = world_.AddCollider(desc);
    collider.failed_ = !collider.handle_.IsSet();
    // These are the values the world was given. SyncColliders compares the entity with pose, scale
    // and layer to find changes, and DeliverPair reads worldTrigger_ in place of the component's
    // own flag.
    collider.pose_ = desc.pose;
    collider.scale_ = lossy;
    collider.layer_ = desc.layer;
    collider.worldTrigger_ = desc.isTrigger;
}

void PhysicsSubsystem::SyncJoint(CharacterJoint& joint) {
    Rigidbody* a = nullptr;
    for (Rigidbody* body : joint.GetEntity().GetComponents<Rigidbody>()) {
        // AddRigidbody accepts one body per entity, so at most one can match.
        if (body->registered_ && world_.IsValid(body->handle_)) a = body;
    }
    // A joint never given a body holds on to the world; one whose body went waits for it.
    const bool toWorld = !joint.connectedBody_.GetSlot().IsSet();
    Rigidbody* b = joint.connectedBody_.Get();
    const bool bReady = b && b->registered_ && world_.IsValid(b->handle_);
    const bool wanted = a && (toWorld || bReady);
    const BodyHandle handleB = bReady ? b->handle_ : BodyHandle{};

    if (world_.IsValid(joint.handle_)) {
        // A body that was created anew has another handle, so a joint built on the old one is
        // replaced even when its own fields did not change.
        if (wanted && !joint.changed_ && joint.bodyA_ == a->handle_ && joint.bodyB_ == handleB) {
            return;
        }
        world_.RemoveJoint(joint.handle_);
        joint.handle_ = {};
    }
    // When a body is missing, changed_ is left as it is and the joint waits for a later Flush. A
    // refused joint is tried again only after a change or a new AddJoint.
    if (!wanted || (joint.failed_ && !joint.changed_)) return;
    joint.changed_ = false;

    const Transform& t = joint.GetTransform();
    const PhysicsPose poseA = world_.GetPose(a->handle_);
    BallJointDesc desc;
    desc.bodyA = a->handle_;
    desc.bodyB = handleB;
    desc.anchorA = joint.anchor_ * t.GetLossyScale();
    // Both anchors must name the same world point. With body A unrotated at (0, 5, 0), anchor (0,
    // 1, 0) and scale 1, that point is (0, 6, 0); for an unrotated body B at (0, 7, 0) anchorB is
    // then (0, -1, 0).
    const Vector3 worldAnchor = poseA.position + poseA.rotation * desc.anchorA;
    if (bReady) {
        // Only the position of the result is used, so the rotation given with the anchor has no
        // effect.
        desc.anchorB = Relative(world_.GetPose(handleB), PhysicsPose{worldAnchor, {}}).position;
    } else {
        desc.anchorB = worldAnchor;
    }
    desc.twistAxisA = joint.axis_;
    desc.swingLimit = joint.swingLimit_;
    desc.twistLimit = joint.twistLimit_;
    joint.handle_ = world_.AddBallJoint(desc);
    joint.bodyA_ = a->handle_;
    joint.bodyB_ = handleB;
    joint.failed_ = !joint.handle_.IsSet();
    if (joint.failed_) {
        Log::Error(fmt::format("CharacterJoint on \"{}\": the joint was refused (see above); it "
                               "is retried after a change",
                               joint.GetEntity().GetPath()),
                   &joint);
    }
}

}  // namespace nw
