#pragma once
// Table of values named by generation-checked handles.

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "platform/base/Handle.h"

namespace nw {

// Holds values in slots; Insert hands out a Handle<Tag> that finds its value until it is
// erased. Erased slots are reused (the last freed first) under a new generation, so old handles
// match nothing. Values never move: pointers to them stay valid until they are erased.
template <typename T, typename Tag>
class SlotArray {
public:
    using HandleType = Handle<Tag>;

    HandleType Insert(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
            slots_.back().generation = 1;
        }
        Slot& slot = slots_[index];
        slot.live = true;
        slot.value = std::move(value);
        ++liveCount_;
        ++changes_;
        return HandleType{index, slot.generation};
    }

    // The value of a live handle, or nullptr for a stale or unset one.
    T* Get(HandleType handle) { return Find(handle); }
    const T* Get(HandleType handle) const { return Find(handle); }

    // Destroys the value at once and frees its slot; false for a stale or unset handle.
    bool Erase(HandleType handle) {
        if (Find(handle) == nullptr) return false;
        Slot& slot = slots_[handle.index];
        slot.live = false;
        // 0 marks an unset handle, so it is skipped when the counter wraps.
        if (++slot.generation == 0) slot.generation = 1;
        free_.push_back(handle.index);
        --liveCount_;
        ++changes_;
        // Destroyed whole, in its members' usual order, before the slot gets an empty value.
        [[maybe_unused]] T gone = std::exchange(slot.value, T{});
        return true;
    }

    // The handle of a live value held here, or an unset handle.
    HandleType HandleOf(const T* value) const {
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].live && &slots_[i].value == value) return {i, slots_[i].generation};
        }
        return {};
    }

    int GetLiveCount() const { return liveCount_; }
    // Grows with every Insert and Erase: while it holds, every handle finds what it found.
    std::uint64_t GetChangeCount() const { return changes_; }

    // Calls f for every live value in slot order, which is the same for tables built alike.
    template <typename F>
    void ForEach(F&& f) {
        for (Slot& slot : slots_) {
            if (slot.live) f(slot.value);
        }
    }
    template <typename F>
    void ForEach(F&& f) const {
        for (const Slot& slot : slots_) {
            if (slot.live) f(slot.value);
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        bool live = false;
        T value{};
    };

    T* Find(HandleType handle) const {
        if (!handle.IsSet() || handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        if (!slot.live || slot.generation != handle.generation) return nullptr;
        return const_cast<T*>(&slot.value);
    }

    std::deque<Slot> slots_;
    std::vector<std::uint32_t> free_;
    int liveCount_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace nw
