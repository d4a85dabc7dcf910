#pragma once
// How far a flat fan around its local origin reaches and how wide it opens, for drawing its
// rim and sides soft.

namespace nw {

class Mesh;

// Extent of a fan lying in its local XZ plane with its apex at the origin, opening along +Z.
struct FanExtent {
    // Largest distance of a vertex from the origin in the XZ plane (0 for an empty mesh).
    float reach = 0;
    // Largest angle, in radians, between +Z and a vertex off the origin (0 when none).
    float halfAngle = 0;

    // Measures mesh's vertices; a mesh without a vertex at the origin is no fan and measures
    // zero.
    static FanExtent Measure(const Mesh& mesh);
};

}  // namespace nw
