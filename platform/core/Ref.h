#pragma once
// Ref<T>: a weak handle to an entity, component or asset. It never dangles: once the
// object is destroyed (at the end of the frame in which Destroy was called) it reads null.

#include <type_traits>

#include "platform/core/Object.h"

namespace nw {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Handle to obj (nullptr gives an empty handle).
    Ref(T* obj) {
        if (obj) slot_ = static_cast<const Object*>(obj)->GetSlot();
    }
    // Upcast from a handle of a derived type.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : slot_(other.GetSlot()) {}

    // The object, or nullptr when empty or destroyed.
    T* Get() const { return static_cast<T*>(slot_.Get()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return slot_.Get() != nullptr; }
    // True when the handle was given an object that has since been destroyed.
    bool IsDestroyed() const { return slot_.IsSet() && slot_.Get() == nullptr; }
    void Reset() { slot_ = SlotPtr(); }
    const SlotPtr& GetSlot() const { return slot_; }
    bool operator==(const Ref& o) const { return slot_ == o.slot_; }
    bool operator==(const T* p) const { return Get() == p; }

    // Handle built from a slot known to hold a T (used by casts).
    static Ref FromSlot(const SlotPtr& slot) {
        Ref r;
        r.slot_ = slot;
        return r;
    }

private:
    SlotPtr slot_;
};

// Handle to obj as a U when obj is one (dynamic check), else empty.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    if (dynamic_cast<U*>(static_cast<Object*>(ref.Get()))) return Ref<U>::FromSlot(ref.GetSlot());
    return {};
}

}  // namespace nw
