// The physics subsystem's fixed step: colliders and bodies pushed to the world, the world
// stepped, bodies pulled back, and trigger call-backs delivered.
#include "platform/physics/PhysicsSubsystem.h"

#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSubsystemImpl.h"
#include "platform/physics/Rigidbody.h"

namespace nw {

using namespace physics_poses;

// --- the step --------------------------------------------------------------------------------

void PhysicsSubsystem::OnFrameBegin() {
    inFrame_ = true;
}

void PhysicsSubsystem::OnEndOfFrame() {
    inFrame_ = false;
}

void PhysicsSubsystem::OnFixedStep(float dt) {
    Flush();
    SyncColliders();
    PushBodies();
    world_.Step(dt);
    PullBodies();
    DeliverTriggers();
    Flush();
}

void PhysicsSubsystem::SyncColliders() {
    for (const Ref<Collider>& ref : colliders_) {
        Collider* c = ref.Get();
        if (!c || !IsLive(*c)) continue;
        const Entity& entity = c->GetEntity();
        const Transform& t = entity.GetTransform();
        if (entity.GetLayer() != c->layer_) {
            c->layer_ = entity.GetLayer();
            world_.SetColliderLayer(c->handle_, c->layer_);
        }
        if (t.GetLossyScale() != c->scale_) {
            c->shapeChanged_ = true;
            dirty_ = true;
            continue;
        }
        Rigidbody* body = c->body_.Get();
        if (!body) {
            // Static colliders are moved only by their transforms, so exact equality is safe.
            const PhysicsPose pose = PoseOf(t);
            if (!SamePose(pose, c->pose_)) {
                c->pose_ = pose;
                world_.SetColliderPose(c->handle_, pose);
            }
        } else if (&body->GetEntity() != &entity) {
            const PhysicsPose pose = Relative(PoseOf(body->GetTransform()), PoseOf(t));
            if (!NearPose(pose, c->pose_)) {
                c->pose_ = pose;
                world_.SetColliderPose(c->handle_, pose);
            }
        }
    }
    Flush();
}

void PhysicsSubsystem::PushBodies() {
    for (const Ref<Rigidbody>& ref : bodies_) {
        Rigidbody* body = ref.Get();
        if (!body || !IsLive(*body)) continue;
        if (body->isKinematic_) {
            if (body->hasMoveTarget_) {
                world_.MoveBody(body->handle_, body->moveTarget_);
                continue;
            }
            const PhysicsPose pose = PoseOf(body->GetTransform());
            if (!SamePose(pose, body->lastPose_)) {
                world_.MoveBody(body->handle_, pose);
                body->lastPose_ = pose;
            }
            continue;
        }
        // Someone moved the entity of a dynamic body: the body jumps there.
        const PhysicsPose pose = PoseOf(body->GetTransform());
        if (!NearPose(pose, body->lastPose_)) {
            world_.SetPose(body->handle_, pose);
            body->lastPose_ = pose;
        }
    }
}

void PhysicsSubsystem::PullBodies() {
    // Parents first: writing a parent moves its children, which are then put right.
    for (const Ref<Rigidbody>& ref : bodies_) {
        Rigidbody* body = ref.Get();
        if (!body || !IsLive(*body)) continue;
        Transform& t = body->GetTransform();
        if (body->isKinematic_) {
            if (!body->hasMoveTarget_) continue;
            body->hasMoveTarget_ = false;
            t.SetPositionAndRotation(body->moveTarget_.position, body->moveTarget_.rotation);
            body->lastPose_ = PoseOf(t);
            continue;
        }
        const PhysicsPose pose = world_.GetPose(body->handle_);
        if (SamePose(pose, body->lastPose_)) continue;
        t.SetPositionAndRotation(pose.position, pose.rotation);
        body->lastPose_ = pose;
    }
}

// --- trigger delivery ------------------------------------------------------------------------

void PhysicsSubsystem::DeliverTriggers() {
    // Handlers cannot change the world's list (changes wait), but a copy keeps that obvious;
    // the copy's buffer is kept from step to step.
    deliveredEvents_ = world_.GetTriggerEvents();
    if (deliveredEvents_.empty()) return;
    delivering_ = true;
    for (const TriggerEvent& e : deliveredEvents_) {
        const Pair key{e.triggerId, e.otherId};
        const Ref<Collider> trigger = Lookup(e.triggerId);
        const Ref<Collider> other = Lookup(e.otherId);
        switch (e.kind) {
            case TriggerEvent::Kind::Enter:
                if (!trigger || !other) break;
                pairs_.insert(key);
                DeliverPair(Call::Enter, trigger, other);
                break;
            case TriggerEvent::Kind::Stay:
                if (!trigger || !other || !pairs_.contains(key)) break;
                DeliverPair(Call::Stay, trigger, other);
                break;
            case TriggerEvent::Kind::Exit:
                // Pairs of a destroyed collider were ended as it went.
                if (pairs_.erase(key) == 0 || !trigger || !other) break;
                DeliverPair(Call::Exit, trigger, other);
                break;
        }
    }
    delivering_ = false;
}

void PhysicsSubsystem::DeliverPair(Call call, const Ref<Collider>& trigger,
                                   const Ref<Collider>& other) {
    // Read before any handler runs: a handler may change the flag, the world's pairs follow
    // the step's state.
    const bool otherIsTrigger = other->worldTrigger_;
    if (!CallEntity(call, trigger, other)) return;
    if (otherIsTrigger) return;
    CallEntity(call, other, trigger);
}

bool PhysicsSubsystem::CallEntity(Call call, const Ref<Collider>& receiver,
                                  const Ref<Collider>& other) {
    // Only components whose type declares the call-back can do anything with it.
    const std::uint8_t phase = call == Call::Enter  ? kTriggerEnterPhase
                               : call == Call::Stay ? kTriggerStayPhase
                                                    : kTriggerExitPhase;
    // The targets are taken before any handler runs (handlers may add or remove components).
    // They go on a shared stack, so that a delivery started by a handler (a collider destroyed
    // at once reports its exits) stacks its own above them.
    const std::size_t first = callTargets_.size();
    for (const auto& c : receiver->GetEntity().GetAllComponents()) {
        if (c->GetFramePhases() & phase) callTargets_.emplace_back(c.get());
    }
    bool bothLeft = true;
    for (std::size_t i = first; i < callTargets_.size(); ++i) {
        Component* c = callTargets_[i].Get();
        if (!c || !c->HasAwoken() || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        switch (call) {
            case Call::Enter:
                c->OnTriggerEnter(*other);
                break;
            case Call::Stay:
                c->OnTriggerStay(*other);
                break;
            case Call::Exit:
                c->OnTriggerExit(*other);
                break;
        }
        if (!receiver || !other) {
            bothLeft = false;
            break;
        }
    }
    callTargets_.resize(first);
    return bothLeft;
}

}  // namespace nw
