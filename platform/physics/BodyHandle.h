#pragma once
// Generation-checked reference to a body of a PhysicsWorld.

#include <cstdint>

namespace nw {

// Names a body slot of a PhysicsWorld; a default handle names nothing, and a handle whose
// body was removed stays stale forever (its slot's generation has moved on).
struct BodyHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    // True when the handle was ever issued (it may still be stale; ask the world).
    bool IsSet() const { return generation != 0; }
    bool operator==(const BodyHandle&) const = default;
};

}  // namespace nw
