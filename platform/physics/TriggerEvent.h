#pragma once
// A change or continuation of a trigger overlap, reported after a physics step.

#include <cstdint>

namespace nw {

// One trigger overlap event of the last step; ids are the colliders' userIds.
struct TriggerEvent {
    enum class Kind { Enter, Stay, Exit };

    Kind kind = Kind::Enter;
    // The trigger collider whose volume is concerned.
    std::uint64_t triggerId = 0;
    // The collider that entered, stays in or left it.
    std::uint64_t otherId = 0;

    bool operator==(const TriggerEvent&) const = default;
};

}  // namespace nw
