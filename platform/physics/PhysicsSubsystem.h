#pragma once
// The engine's physics service: owns the PhysicsWorld and keeps it in step with the Rigidbody,
// Collider and CharacterJoint components.
//
// Each physics step (OnFixedStep, after FixedUpdate): pending creations and removals are
// applied; colliders whose entity changed layer, scale or (static ones) pose are updated;
// kinematic bodies are moved to their entities' poses; the world steps; dynamic bodies write
// their poses to their entities (parents before children); then trigger call-backs are
// delivered: for each event (trigger T, other O) in the world's order, OnTriggerEnter/Stay/Exit
// with O's collider on every component of T's entity, then, unless O is a trigger itself (the
// world reports such pairs once per side), with T's collider on every component of O's entity.
// Only components that are active, enabled and not being destroyed are called. After every
// handler both colliders are checked again; when either is gone the rest of the event is
// skipped. Stay and Exit follow only a delivered Enter.
//
// Components join and leave the world lazily: changes are applied before the next step, query
// or Rigidbody call, and never during trigger delivery (they wait until it ends). A collider
// destroyed while in a pair reports the Exit to the other side as it is torn down (during a
// frame's deferred destruction); colliders torn down outside a frame (scene unload, shutdown)
// report nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerEvent.h"

namespace nw {

class CharacterJoint;
class Collider;
class Component;
class PhysicsSettings;
class Rigidbody;

class PhysicsSubsystem final : public Subsystem {
public:
    // A world set up from settings (PhysicsSettings defaults when null); invalid entries are
    // logged and skipped. settings need not outlive the subsystem.
    explicit PhysicsSubsystem(const PhysicsSettings* settings = nullptr);
    ~PhysicsSubsystem() override;
    PhysicsSubsystem(const PhysicsSubsystem&) = delete;
    PhysicsSubsystem& operator=(const PhysicsSubsystem&) = delete;

    // The running engine's physics subsystem, or nullptr when there is no engine or none was
    // installed.
    static PhysicsSubsystem* Get();

    // The world; lives as long as the subsystem. Changing components' world objects directly
    // is not supported.
    PhysicsWorld& GetWorld() { return world_; }
    // Name of layer 0..31 from the settings; "" when unnamed or out of range.
    const std::string& GetLayerName(int layer) const;

    // Applies pending creations and removals now. Refused (false) during trigger delivery.
    bool Flush();
    // True while trigger call-backs are being delivered.
    bool IsDeliveringTriggers() const { return delivering_; }
    // The collider reported by the world as userId, when it is in the world; else nullptr.
    Collider* FindCollider(std::uint64_t userId) const;

    void OnFrameBegin() override;
    void OnFixedStep(float dt) override;
    void OnEndOfFrame() override;

    // Called by the components as they become active and enabled, and stop being so.
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Called by a collider being destroyed: it is forgotten and its pairs exit.
    void ReleaseCollider(Collider& collider);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    // A component's physics fields changed: rebuild what depends on them.
    void MarkDirty() { dirty_ = true; }

private:
    enum class Call { Enter, Stay, Exit };
    using Pair = std::pair<std::uint64_t, std::uint64_t>;  // (trigger, other) userIds

    void ApplySettings(const PhysicsSettings& settings);
    Ref<Collider> Lookup(std::uint64_t userId) const;
    Rigidbody* FindOwningBody(const Collider& collider) const;
    // world_.IsValid(object.handle_) for a collider or body, remembered with the handle while
    // the world adds and removes nothing, as only that changes the answer.
    template <class T>
    bool IsLive(T& object) const {
        const std::uint64_t changes = world_.GetObjectChangeCount();
        if (object.liveAt_ == changes && object.liveHandle_ == object.handle_) return true;
        if (!world_.IsValid(object.handle_)) return false;
        object.liveHandle_ = object.handle_;
        object.liveAt_ = changes;
        return true;
    }
    void CreateBody(Rigidbody& body);
    void SyncAttachment(Collider& collider);
    void CreateWorldCollider(Collider& collider, Rigidbody* body);
    void SyncJoint(CharacterJoint& joint);
    void SortBodies();
    void SyncColliders();
    void PushBodies();
    void PullBodies();
    void DeliverTriggers();
    void DeliverPair(Call call, const Ref<Collider>& trigger, const Ref<Collider>& other);
    bool CallEntity(Call call, const Ref<Collider>& receiver, const Ref<Collider>& other);

    PhysicsWorld world_;
    std::vector<std::string> layerNames_;

    std::vector<Ref<Rigidbody>> bodies_;    // active and enabled, parents before children
    std::vector<Ref<Collider>> colliders_;  // active and enabled, in order of enabling
    std::vector<Ref<CharacterJoint>> joints_;
    std::unordered_map<std::uint64_t, Ref<Collider>> byId_;  // every collider ever in the world
    std::vector<BodyHandle> doomedBodies_;
    std::vector<ColliderHandle> doomedColliders_;
    std::vector<JointHandle> doomedJoints_;
    struct PairHash {
        std::size_t operator()(const Pair& p) const {
            return std::hash<std::uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
        }
    };
    std::unordered_set<Pair, PairHash> pairs_;   // pairs whose Enter was delivered, not the Exit
    std::vector<TriggerEvent> deliveredEvents_;  // the step's events while they are delivered
    std::vector<Ref<Component>> callTargets_;    // components being called, a stack per call

    bool dirty_ = false;
    bool delivering_ = false;
    bool inFrame_ = false;
};

}  // namespace nw
