#pragma once
// Base of every behaviour. The engine calls, in this order: Awake (when created on an
// active entity, or on the entity's first activation), OnEnable, Start (once, before the
// first Update), then each frame FixedUpdate / Update / LateUpdate while active and
// enabled, OnDisable, and OnDestroy. Trigger call-backs arrive after each physics step.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/FramePhases.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Entity;
class Transform;
class Collider;
struct RoutineSlot;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Entity& GetEntity() const { return *entity_; }
    Transform& GetTransform() const;
    std::string GetObjectName() const override;

    bool IsEnabled() const { return enabled_; }
    // Enables or disables; OnEnable/OnDisable run when "active and enabled" changes.
    void SetEnabled(bool enabled);
    // Enabled and its entity active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return awoken_; }
    // FramePhase bits of the call-backs its type declares (all of them for a type the engine
    // could not see).
    std::uint8_t GetFramePhases() const { return framePhases_; }
    bool HasStarted() const { return started_; }
    // True once Destroy was called on it or its entity.
    bool IsDestroying() const { return destroying_; }

    // Starts a frame routine on this component; it runs at once up to its first wait.
    // Returns an empty handle (and logs) when the component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine, std::string name);
    RoutineHandle StartRoutine(Routine routine);
    // Starts the registered routine operation of this component's type by name.
    RoutineHandle StartRoutine(const std::string& operationName);
    // Stops a routine of this component; a stale or ended handle is ignored.
    void StopRoutine(const RoutineHandle& handle);
    // Stops every running routine of this component started under name.
    void StopRoutine(const std::string& name);
    void StopAllRoutines();

    // Calls the registered no-argument operation name after delay seconds of game time.
    void Invoke(const std::string& name, float delay);
    // Calls it after delay seconds and then every rate seconds.
    void InvokeRepeating(const std::string& name, float delay, float rate);
    // Cancels pending calls of name on this component (all of them when name is empty).
    void CancelInvoke(const std::string& name = {});
    // True when a call of name (any, when empty) is pending on this component.
    bool IsInvoking(const std::string& name = {}) const;

    // Life-cycle call-backs, overridden by behaviours.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger call-backs: other is the collider of the other side.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

private:
    friend class Entity;
    friend class Engine;
    friend class LevelLoader;
    friend class RoutineScheduler;
    void SetActiveState(bool activeAndEnabled);
    // Logs that a routine named name (empty: unnamed) was not started; returns no handle.
    RoutineHandle RefuseRoutine(std::string_view name) const;

    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    bool registered_ = false;  // in the engine's update list
    bool wakePending_ = false;
    // FramePhase bits of the call-backs its type declares; all until the type is known.
    std::uint8_t framePhases_ = kAllFramePhases;
    RoutineSlot* routineHead_ = nullptr;  // newest of its routines in the scheduler
    std::size_t engineIndex_ = 0;  // place in the engine's update list  // attached by a loader
                                   // that wakes it once references are set
};

// Schedules obj (an entity with its children and components, or one component) for
// destruction at the end of the frame, after an optional delay in seconds.
void Destroy(Object* obj, float delay = 0);
// Destroys at once (tests and loaders; never from inside the object's own call-backs).
void DestroyImmediate(Object* obj);
// Keeps the root of entity alive across scene loads.
void DontDestroyOnLoad(Entity& entity);

}  // namespace nw
