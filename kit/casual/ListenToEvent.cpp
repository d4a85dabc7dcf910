/*
 * Resolves an event field by name at run time and forwards those of its raises that pass a chosen
 * relation. Initialize goes from target to entity to component to field and leaves one typed
 * pointer set; StartListening then connects a handler to that event, and StopListening drops the
 * connections. The handlers capture this object, so neither the binding nor the connections are
 * carried over by a copy. Call Initialize before StartListening, which does nothing without a
 * bound source component.
 */
#include "kit/casual/ListenToEvent.h"

#include "platform/core/Entity.h"
#include "platform/core/TypeRegistry.h"

namespace nw::casual {

ListenToEvent::ListenToEvent(const ListenToEvent& other) {
    *this = other;
}

// Declaring the copy operations suppresses implicit moves, so a vector of these that reallocates
// ends up with unbound copies that must be initialized again. The old binding is dropped first
// because it belongs to the names being replaced. owner_ keeps its old value, which is harmless:
// StartListening checks the emptied source_ before reading it.
ListenToEvent& ListenToEvent::operator=(const ListenToEvent& other) {
    // Without this check, self-assignment would drop the live binding.
    if (this == &other) return *this;
    StopListening();
    ClearBinding();
    Target = other.Target;
    ComponentName = other.ComponentName;
    EventName = other.EventName;
    OnEventFulfilled = other.OnEventFulfilled;
    numberRelation = other.numberRelation;
    numberToCompareAgainst = other.numberToCompareAgainst;
    stringRelation = other.stringRelation;
    stringToCompareAgainst = other.stringToCompareAgainst;
    boolRelation = other.boolRelation;
    selectedType = other.selectedType;
    return *this;
}

void ListenToEvent::ClearBinding() {
    targetEvent = nullptr;
    intTargetEvent = nullptr;
    floatTargetEvent = nullptr;
    stringTargetEvent = nullptr;
    boolTargetEvent = nullptr;
    source_.Reset();
}

bool ListenToEvent::Initialize(std::function<void()> listener, const Object* owner) {
    Object* target = Target.Get();
    if (!target) return false;
    Entity* entity = dynamic_cast<Entity*>(target);
    if (!entity) {
        Component* component = dynamic_cast<Component*>(target);
        if (!component) return false;
        entity = &component->GetEntity();
        // Storing the entity lets a later Initialize succeed at the first cast.
        Target = Ref<Object>(entity);
    }
    const TypeInfo* type = TypeRegistry::Get().Find(ComponentName);
    if (!type || !type->IsComponent()) return false;
    Component* source = entity->GetComponent(*type);
    if (!source) return false;

    StopListening();
    ClearBinding();
    // source_ is set only after this switch, so a missing field or an unselected kind leaves it
    // empty and StartListening returns at once.
    switch (selectedType) {
        case AcceptedTypes::Void:
            targetEvent = GetFieldAs<GameEvent>(*source, EventName);
            if (!targetEvent) return false;
            break;
        case AcceptedTypes::Int:
            intTargetEvent = GetFieldAs<IntEvent>(*source, EventName);
            if (!intTargetEvent) return false;
            break;
        case AcceptedTypes::Float:
            floatTargetEvent = GetFieldAs<FloatEvent>(*source, EventName);
            if (!floatTargetEvent) return false;
            break;
        case AcceptedTypes::String:
            stringTargetEvent = GetFieldAs<StringEvent>(*source, EventName);
            if (!stringTargetEvent) return false;
            break;
        case AcceptedTypes::Bool:
            boolTargetEvent = GetFieldAs<BoolEvent>(*source, EventName);
            if (!boolTargetEvent) return false;
            break;
        default:
            return false;
    }
    source_ = Ref<Component>(source);
    owner_ = Ref<Object>(const_cast<Object*>(owner));
    // A null owner_ can mean that no owner was given or that it has since been destroyed; this
    // flag tells the two apart, and StartListening refuses only the second.
    hasOwner_ = owner != nullptr;

    OnEventFulfilled.RemoveAllListeners();
    if (listener) OnEventFulfilled.AddListener(owner, std::move(listener));
    return true;
}

// Each call adds a connection, so a second call without StopListening would make one raise fire
// twice. Initialize stops listening itself, so the pair Initialize, StartListening leaves exactly
// one.
void ListenToEvent::StartListening() {
    // The bound event lives in its component: nothing to add once that is gone.
    if (!source_) return;
    const Object* owner = owner_.Get();
    if (hasOwner_ && !owner) return;
    if (targetEvent) {
        connections_.push_back(targetEvent->Connect(owner, [this] { Fire(); }));
    } else if (intTargetEvent) {
        connections_.push_back(intTargetEvent->Connect(owner, [this](int v) {
            // Ints are compared as floats, which are exact only up to 16777216: a raise with
            // 16777217 also equals 16777216 here.
            if (Satisfies(static_cast<float>(v))) Fire();
        }));
    } else if (floatTargetEvent) {
        connections_.push_back(floatTargetEvent->Connect(owner, [this](float v) {
            if (Satisfies(v)) Fire();
        }));
    } else if (stringTargetEvent) {
        connections_.push_back(stringTargetEvent->Connect(owner, [this](const std::string& v) {
            if (Satisfies(v)) Fire();
        }));
    } else if (boolTargetEvent) {
        connections_.push_back(boolTargetEvent->Connect(owner, [this](bool v) {
            if (Satisfies(v)) Fire();
        }));
    }
}

void ListenToEvent::StopListening() {
    // Destroying the connection handles is what disconnects the handlers.
    connections_.clear();
}

// Equality is exact, with no tolerance. Against 5, a value of 5 passes GreaterThanOrEqual but not
// GreaterThan.
bool ListenToEvent::Satisfies(float value) const {
    const float other = numberToCompareAgainst;
    switch (numberRelation) {
        case NumberRelations::Any:
            return true;
        case NumberRelations::Equals:
            return value == other;
        case NumberRelations::GreaterThan:
            return value > other;
        case NumberRelations::LessThan:
            return value < other;
        case NumberRelations::GreaterThanOrEqual:
            return value >= other;
        case NumberRelations::LessThanOrEqual:
            return value <= other;
    }
    return false;
}

// Matching is case-sensitive. An empty comparison text passes Contiains, EndsWith and StartsWith
// for every value, but Equals only for an empty one.
bool ListenToEvent::Satisfies(const std::string& value) const {
    const std::string& text = stringToCompareAgainst;
    switch (stringRelation) {
        case StringRelations::Any:
            return true;
        case StringRelations::Equals:
            return value == text;
        case StringRelations::Contiains:
            return value.find(text) != std::string::npos;
        case StringRelations::EndsWith:
            return value.ends_with(text);
        case StringRelations::StartsWith:
            return value.starts_with(text);
    }
    return false;
}

bool ListenToEvent::Satisfies(bool value) const {
    switch (boolRelation) {
        case BoolRelations::Any:
            return true;
        case BoolRelations::True:
            return value;
        case BoolRelations::False:
            return !value;
    }
    return false;
}

}  // namespace nw::casual
