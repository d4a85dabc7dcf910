#pragma once
// Generation-checked reference to an entry of a SlotArray.

#include <cstdint>

namespace nw {

// Names a slot of a SlotArray; Tag only keeps handles of different owners apart. A default
// handle names nothing, and a handle whose entry was erased stays stale forever (its slot's
// generation has moved on).
template <typename Tag>
struct Handle {
    std::uint32_t index = 0;
    // Generation of the slot when the entry was made; 0 means "nothing".
    std::uint32_t generation = 0;

    // True when the handle was ever issued (it may still be stale; ask its owner).
    bool IsSet() const { return generation != 0; }
    bool operator==(const Handle&) const = default;
};

}  // namespace nw
