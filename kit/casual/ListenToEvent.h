#pragma once
// Waits on an event of another component, bound by names given in level data: the component
// type ComponentName on the Target entity and its registered event field EventName, of the
// kind selectedType. Once listening, every raise of that event whose value satisfies the
// chosen relation raises OnEventFulfilled.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw::casual {

class ListenToEvent {
public:
    enum class AcceptedTypes { None = 0, Void = 1, Int = 2, Float = 3, String = 4, Bool = 5 };
    enum class NumberRelations {
        Any = 0,
        Equals = 1,
        GreaterThan = 2,
        LessThan = 3,
        GreaterThanOrEqual = 4,
        LessThanOrEqual = 5
    };
    enum class StringRelations { Any = 0, Equals = 1, Contiains = 2, EndsWith = 3, StartsWith = 4 };
    enum class BoolRelations { Any = 0, True = 1, False = 2 };

    // An entity, or a component (replaced by its entity when binding).
    Ref<Object> Target;
    std::string ComponentName;
    std::string EventName;
    GameEvent OnEventFulfilled;
    NumberRelations numberRelation = NumberRelations::Any;
    float numberToCompareAgainst = 0;
    StringRelations stringRelation = StringRelations::Any;
    std::string stringToCompareAgainst;
    BoolRelations boolRelation = BoolRelations::Any;
    AcceptedTypes selectedType = AcceptedTypes::None;

    // The bound event, in the slot of its kind; valid while the source component lives.
    GameEvent* targetEvent = nullptr;
    IntEvent* intTargetEvent = nullptr;
    FloatEvent* floatTargetEvent = nullptr;
    StringEvent* stringTargetEvent = nullptr;
    BoolEvent* boolTargetEvent = nullptr;

    // Binds to the named event and makes listener the only run-time listener of
    // OnEventFulfilled; false (and nothing bound) when there is no target, no such component,
    // no such event field of the selected kind, or no kind selected. Handlers added to the
    // bound event are dropped once owner (the host of the waiting code) is destroyed.
    bool Initialize(std::function<void()> listener, const Object* owner = nullptr);
    // Adds the handler to the first bound slot (void, int, float, string, bool).
    void StartListening();
    // Removes it from that slot again.
    void StopListening();

    // Whether a value satisfies the chosen relation.
    bool Satisfies(float value) const;
    bool Satisfies(const std::string& value) const;
    bool Satisfies(bool value) const;

    ListenToEvent() = default;
    // Copies carry the level data (names, relations, persistent calls), never a binding.
    ListenToEvent(const ListenToEvent& other);
    ListenToEvent& operator=(const ListenToEvent& other);

private:
    void ClearBinding();
    void Fire() { OnEventFulfilled.Invoke(); }

    Ref<Component> source_;
    Ref<Object> owner_;
    bool hasOwner_ = false;
    std::vector<EventConnection> connections_;
};

}  // namespace nw::casual
