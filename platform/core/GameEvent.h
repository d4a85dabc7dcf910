#pragma once
// Multicast events. Listeners bound in level data (persistent calls) come first, then
// listeners added at run time, in order of addition. A listener whose owner object has
// been destroyed is skipped and dropped. During an invoke, a removal takes effect at once
// for later listeners; an addition is called from the next invoke on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/EventConnection.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace nw {

class Entity;
struct OpInfo;

// A listener bound in level data: an operation called by name on a target object.
struct PersistentCall {
    // None: no argument; Constant: one constant; EventArgument: the event's first argument;
    // List: one entry of args per argument of an operation of several arguments.
    enum class ArgMode { None, Constant, EventArgument, List };
    // One argument in List mode: a constant, or the event's first argument.
    struct Arg {
        Value constant;
        bool fromEvent = false;
    };
    SlotPtr target;
    const OpInfo* op = nullptr;
    ArgMode mode = ArgMode::None;
    Value constant;
    std::vector<Arg> args;

    // Calls the operation unless the target is gone; eventArg is the event's first argument.
    void Invoke(const Value* eventArg) const;
};

// Removes a run-time listener again.
struct ListenerToken {
    std::uint64_t id = 0;
    bool IsValid() const { return id != 0; }
};

// The part of every event that does not depend on its argument types.
class GameEventBase {
public:
    GameEventBase() = default;
    // Copies carry the persistent calls only; connections stay with the original.
    GameEventBase(const GameEventBase& o) : persistent_(o.persistent_) {}
    GameEventBase& operator=(const GameEventBase& o) {
        persistent_ = o.persistent_;
        return *this;
    }

    std::vector<PersistentCall>& GetPersistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& GetPersistentCalls() const { return persistent_; }
    void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }

protected:
    void InvokePersistent(const Value* eventArg) const;
    static std::uint64_t NextListenerId();
    std::vector<PersistentCall> persistent_;
    // Made on the first Connect; connections hold it weakly, so they outlive the event safely.
    std::shared_ptr<EventLink> link_;
};

// Converts an event argument to the Value passed to persistent calls.
inline Value ToEventValue(bool v) {
    return Value(v);
}
inline Value ToEventValue(int v) {
    return Value(v);
}
inline Value ToEventValue(float v) {
    return Value(v);
}
inline Value ToEventValue(const std::string& v) {
    return Value(v);
}
template <class T>
Value ToEventValue(T* obj) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return Value(static_cast<Object*>(obj));
    } else {
        return Value();
    }
}
template <class T>
Value ToEventValue(const T&) {
    return Value();
}

template <class... Args>
class GameEventT : public GameEventBase {
public:
    using Callback = std::function<void(Args...)>;

    GameEventT() = default;
    // Copies carry the persistent calls only; run-time listeners stay with the original.
    GameEventT(const GameEventT& o) : GameEventBase(o) {}
    GameEventT& operator=(const GameEventT& o) {
        persistent_ = o.persistent_;
        listeners_.clear();
        pending_.clear();
        return *this;
    }

    // Adds a listener without owner: it stays until removed.
    ListenerToken AddListener(Callback fn) { return Add(SlotPtr(), false, std::move(fn)); }
    // Adds a listener that is dropped once owner has been destroyed.
    ListenerToken AddListener(const Object* owner, Callback fn) {
        return Add(owner ? owner->GetSlot() : SlotPtr(), owner != nullptr, std::move(fn));
    }
    // Adds a listener (dropped too once owner, when given, has been destroyed) that stays
    // until the returned connection is destroyed or disconnected.
    [[nodiscard]] EventConnection Connect(const Object* owner, Callback fn) {
        ListenerToken token = AddListener(owner, std::move(fn));
        if (!link_) {
            link_ = std::make_shared<EventLink>(
                EventLink{this, [](void* event, std::uint64_t id) {
                              static_cast<GameEventT*>(event)->RemoveListener(ListenerToken{id});
                          }});
        }
        return EventConnection(link_, token.id);
    }
    [[nodiscard]] EventConnection Connect(Callback fn) { return Connect(nullptr, std::move(fn)); }
    // Removes a run-time listener; unknown tokens are ignored.
    void RemoveListener(ListenerToken token) {
        for (auto* list : {&listeners_, &pending_}) {
            for (Listener& l : *list) {
                if (l.id == token.id) l.removed = true;
            }
        }
        dirty_ = true;
        if (depth_ == 0) Compact();
    }
    // Removes every run-time listener (persistent calls stay).
    void RemoveAllListeners() {
        for (Listener& l : listeners_) l.removed = true;
        pending_.clear();
        dirty_ = true;
        if (depth_ == 0) Compact();
    }
    // Number of live run-time listeners.
    int GetListenerCount() const {
        int n = 0;
        for (const Listener& l : listeners_) n += Live(l) ? 1 : 0;
        for (const Listener& l : pending_) n += Live(l) ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        if (!persistent_.empty()) {
            if constexpr (sizeof...(Args) >= 1) {
                Value v = FirstValue(args...);
                InvokePersistent(&v);
            } else {
                InvokePersistent(nullptr);
            }
        }
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Listener& l = listeners_[i];
            if (l.removed) continue;
            if (l.hasOwner && !l.owner.Get()) {
                l.removed = true;
                dirty_ = true;
                continue;
            }
            l.fn(args...);
        }
        if (--depth_ == 0 && (dirty_ || !pending_.empty())) Compact();
    }

private:
    struct Listener {
        std::uint64_t id;
        SlotPtr owner;
        bool hasOwner;
        bool removed;
        Callback fn;
    };
    static bool Live(const Listener& l) { return !l.removed && (!l.hasOwner || l.owner.Get()); }
    template <class First, class... Rest>
    static Value FirstValue(const First& first, const Rest&...) {
        return ToEventValue(first);
    }
    ListenerToken Add(SlotPtr owner, bool hasOwner, Callback fn) {
        Listener l{NextListenerId(), std::move(owner), hasOwner, false, std::move(fn)};
        ListenerToken token{l.id};
        // While invoking, new listeners wait so the vector being walked stays put.
        (depth_ > 0 ? pending_ : listeners_).push_back(std::move(l));
        return token;
    }
    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return !Live(l); });
        for (Listener& l : pending_) {
            if (Live(l)) listeners_.push_back(std::move(l));
        }
        pending_.clear();
        dirty_ = false;
    }

    std::vector<Listener> listeners_;
    std::vector<Listener> pending_;
    int depth_ = 0;
    bool dirty_ = false;
};

using GameEvent = GameEventT<>;
using IntEvent = GameEventT<int>;
using FloatEvent = GameEventT<float>;
using BoolEvent = GameEventT<bool>;
using StringEvent = GameEventT<std::string>;
using EntityEvent = GameEventT<Entity*>;
using IntFloatEvent = GameEventT<int, float>;

}  // namespace nw
