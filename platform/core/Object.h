#pragma once
// Base of everything that level data and handles can point at: entities, components and
// assets. Each object owns a small liveness slot; handles (Ref<T>) share the slot and read
// null once the object is gone.

#include <cstdint>
#include <string>

namespace nw {

class Object;
class TypeInfo;

// Shared liveness record of one object; outlives the object while handles hold it.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t refs = 0;  // handles plus the object itself
};

// Counted pointer to an ObjectSlot (single-threaded, so the count is a plain integer).
class SlotPtr {
public:
    SlotPtr() = default;
    explicit SlotPtr(ObjectSlot* slot) : slot_(slot) { Retain(); }
    SlotPtr(const SlotPtr& o) : slot_(o.slot_) { Retain(); }
    SlotPtr(SlotPtr&& o) noexcept : slot_(o.slot_) { o.slot_ = nullptr; }
    SlotPtr& operator=(const SlotPtr& o) {
        if (slot_ != o.slot_) {
            Release();
            slot_ = o.slot_;
            Retain();
        }
        return *this;
    }
    SlotPtr& operator=(SlotPtr&& o) noexcept {
        if (this != &o) {
            Release();
            slot_ = o.slot_;
            o.slot_ = nullptr;
        }
        return *this;
    }
    ~SlotPtr() { Release(); }

    // The object, or nullptr when it has been destroyed or the pointer is empty.
    Object* Get() const { return slot_ ? slot_->object : nullptr; }
    // True when this points at a slot at all (even of a destroyed object).
    bool IsSet() const { return slot_ != nullptr; }
    bool operator==(const SlotPtr& o) const { return slot_ == o.slot_; }
    // Lets go of the slot, as assigning an empty pointer does.
    void Reset() { Release(); }
    // Marks the object as gone for every handle sharing this slot.
    void ClearObject() {
        if (slot_) slot_->object = nullptr;
    }

private:
    void Retain() {
        if (slot_) ++slot_->refs;
    }
    void Release() {
        if (slot_ && --slot_->refs == 0) FreeSlot(slot_);
        slot_ = nullptr;
    }
    // Out of line: with the delete inlined, GCC cannot tell that two copies of one handle
    // share a count above one and warns that the second reads the slot after the first freed it.
    static void FreeSlot(ObjectSlot* slot);
    ObjectSlot* slot_ = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique id for the run, increasing in creation order.
    std::uint64_t GetInstanceId() const { return instanceId_; }
    // The registered type of this object (set by the type registry's factory), or nullptr.
    const TypeInfo* GetTypeInfo() const { return typeInfo_; }
    void SetTypeInfo(const TypeInfo* type) { typeInfo_ = type; }
    // Name of the registered type, or "Object".
    std::string GetTypeName() const;
    // Display name: an entity's name; a component's entity name; an asset's path.
    virtual std::string GetObjectName() const { return {}; }
    // Shared liveness slot, for handles.
    const SlotPtr& GetSlot() const { return slot_; }

private:
    SlotPtr slot_;
    std::uint64_t instanceId_;
    const TypeInfo* typeInfo_ = nullptr;
};

}  // namespace nw
