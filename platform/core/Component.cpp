/*
 * Turns changes of a component's enabled flag and its entity's activity into Awake, OnEnable and
 * OnDisable, and passes routines, delayed calls and destruction on to the engine. SetActiveState
 * is the centre: its flags awoken_ and enabledCalled_ record which call-backs have run, so
 * repeated calls with the same state do nothing. Operations given by name are looked up in the
 * component's type information first, and an unknown name is logged and ignored.
 */
#include "platform/core/Component.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

Transform& Component::GetTransform() const {
    return entity_->GetTransform();
}

std::string Component::GetObjectName() const {
    return entity_ ? entity_->GetName() : std::string();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before registration only the flag changes, and once destruction has begun no call-back
    // follows from here.
    if (registered_ && !destroying_) SetActiveState(IsActiveAndEnabled());
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && entity_ && entity_->IsActiveInHierarchy();
}

void Component::SetActiveState(bool activeAndEnabled) {
    SlotPtr self = GetSlot();
    // Under an inactive entity a component is not awoken; it only gets the OnDisable that matches
    // an earlier OnEnable.
    if (!entity_->IsActiveInHierarchy()) {
        if (enabledCalled_) {
            enabledCalled_ = false;
            if (Engine* e = Engine::TryGet()) e->GetRoutines().StopAll(*this);
            OnDisable();
        }
        return;
    }
    if (!awoken_) {
        // Set before the call, so that a SetEnabled inside Awake, which comes back into this
        // method, does not run Awake twice. A disabled component on an active entity is awoken
        // too.
        awoken_ = true;
        Awake();
        // Awake may destroy this component, so the slot is asked before any member is read again.
        if (!self.Get() || destroying_) return;
        // Awake may also have changed the enabled flag, which makes the argument stale: after
        // SetEnabled(false) in Awake, OnEnable must not run.
        activeAndEnabled = IsActiveAndEnabled();
    }
    if (activeAndEnabled && !enabledCalled_) {
        enabledCalled_ = true;
        if (!started_) {
            if (Engine* e = Engine::TryGet()) e->NoteStartWanted();
        }
        OnEnable();
    } else if (!activeAndEnabled && enabledCalled_) {
        enabledCalled_ = false;
        // Routines are stopped before OnDisable, so those that OnDisable tries to start are
        // refused as well, the component being inactive by then.
        if (Engine* e = Engine::TryGet()) e->GetRoutines().StopAll(*this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (!IsActiveAndEnabled() || destroying_) return RefuseRoutine(name);
    return Engine::Get().GetRoutines().Start(*this, std::move(routine), std::move(name));
}

// The usual start: with the refusal out of line, it sets up no string and no stack frame.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled() || destroying_) [[unlikely]] {
        return RefuseRoutine({});
    }
    return Engine::Get().GetRoutines().Start(*this, std::move(routine));
}

RoutineHandle Component::RefuseRoutine(std::string_view name) const {
    Log::Warning(fmt::format("Routine {} couldn't be started because {} is not active.",
                             name.empty() ? "(unnamed)" : name, GetObjectName()));
    return {};
}

RoutineHandle Component::StartRoutine(const std::string& operationName) {
    const TypeInfo* type = GetTypeInfo();
    const OpInfo* op = type ? type->FindOp(operationName) : nullptr;
    if (!op || !op->routine) {
        Log::Error(fmt::format("{} has no routine named {}.", GetTypeName(), operationName));
        return {};
    }
    // The operation's name becomes the routine's name, which lets StopRoutine find it by that
    // name.
    return StartRoutine(op->routine(*this), operationName);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.IsValid()) Engine::Get().GetRoutines().Stop(handle.GetId());
}

void Component::StopRoutine(const std::string& name) {
    Engine::Get().GetRoutines().Stop(*this, name);
}

void Component::StopAllRoutines() {
    Engine::Get().GetRoutines().StopAll(*this);
}

void Component::Invoke(const std::string& name, float delay) {
    // A rate of 0 means a single call.
    InvokeRepeating(name, delay, 0);
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate) {
    const TypeInfo* type = GetTypeInfo();
    const OpInfo* op = type ? type->FindOp(name) : nullptr;
    if (!op || op->argKind != ValueKind::None || !op->call) {
        Log::Error(
            fmt::format("Trying to invoke method {}.{} that has no registered operation "
                        "without arguments.",
                        GetTypeName(), name));
        return;
    }
    // The scheduler gets an absolute due time: a delay of 1.5 at time 12 is due at 13.5. A
    // negative rate becomes 0, a single call.
    Engine::Get().GetInvokes().Add(*this, *op, Time::GetTimeExact() + delay, rate < 0 ? 0 : rate);
}

void Component::CancelInvoke(const std::string& name) {
    Engine::Get().GetInvokes().Cancel(*this, name);
}

bool Component::IsInvoking(const std::string& name) const {
    return Engine::Get().GetInvokes().IsInvoking(*this, name);
}

void Destroy(Object* obj, float delay) {
    if (!obj) return;
    Engine::Get().ScheduleDestroy(*obj, delay);
}

void DestroyImmediate(Object* obj) {
    if (!obj) return;
    Engine::Get().DestroyNow(*obj);
}

void DontDestroyOnLoad(Entity& entity) {
    // The topmost parent is moved, so the entity's whole hierarchy is kept with it.
    Entity* root = &entity;
    while (root->GetParent()) root = root->GetParent();
    Engine::Get().MoveToPersistent(*root);
}

}  // namespace nw
