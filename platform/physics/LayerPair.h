#pragma once
// Two physics layers, as listed in the physics settings.

namespace nw {

// A pair of layers 0..31 (the order does not matter); PhysicsSettings lists the pairs that do
// not collide.
struct LayerPair {
    int a = 0;
    int b = 0;
};

}  // namespace nw
