#pragma once
// Where a particle system emits from.

namespace nw {

// Sphere: anywhere inside a sphere of the shape radius, moving outward. Cone: from a disc
// of the shape radius facing the entity's forward, moving forward within the cone angle.
enum class ParticleShape { Sphere = 0, Cone = 1 };

}  // namespace nw
