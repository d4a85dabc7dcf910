#pragma once
// The built-in shapes that Mesh::CreatePrimitive generates and mesh filters name in data.

namespace nw {

// Cube: 1 unit, centred. Sphere: diameter 1. Capsule and Cylinder: height 2, diameter 1,
// along Y. Plane: 10 x 10 in X-Z, facing +Y. Cone: height 1 and base diameter 1, centred,
// apex up. Quad: 1 x 1 in X-Y, facing -Z (toward a camera looking along +Z). None: no mesh.
enum class PrimitiveMesh { None = 0, Cube, Sphere, Capsule, Cylinder, Plane, Cone, Quad };

}  // namespace nw
