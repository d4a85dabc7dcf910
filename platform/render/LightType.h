#pragma once
// Kinds of light.

namespace nw {

// Directional: parallel rays along the entity's forward. Point: from the position in all
// directions up to the range. Spot: a cone along the forward, of the spot angle.
enum class LightType { Directional = 0, Point = 1, Spot = 2 };

}  // namespace nw
