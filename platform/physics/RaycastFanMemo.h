#pragma once
// What a caller of RaycastFan keeps from one of its fans to the next, so that the world can
// reuse work: the rays made from the directions while the directions and the reach stay the
// same, and the whole answer while the start, the filter and every shape the fan considers
// also stay the same (a guard standing still among walls). The answer is always what a fan
// without a memo gives. A memo may be used with any world; a copy starts empty.

#include <memory>

namespace nw {

class PhysicsWorld;

class RaycastFanMemo {
public:
    RaycastFanMemo();
    ~RaycastFanMemo();
    RaycastFanMemo(const RaycastFanMemo&);
    RaycastFanMemo& operator=(const RaycastFanMemo&);

    // Defined with the world's query code.
    struct Data;

private:
    friend class PhysicsWorld;
    // Made on first use.
    std::unique_ptr<Data> data_;
};

}  // namespace nw
