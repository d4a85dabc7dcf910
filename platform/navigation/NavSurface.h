#pragma once
// What a build triangle contributes to a navigation mesh.

#include <cstdint>

namespace nw {

// Walkable: floor agents may stand on (if not steeper than the maximum slope).
// Obstacle: geometry that blocks agents; only an obstacle no higher than the maximum
// climb above the floor can be stepped onto.
enum class NavSurface : std::uint8_t { Walkable, Obstacle };

}  // namespace nw
