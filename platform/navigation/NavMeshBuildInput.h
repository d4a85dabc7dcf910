#pragma once
// Triangle soup a navigation mesh is baked from: walkable floors and obstacles.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/navigation/NavSurface.h"

namespace nw {

// Triangles are index triples into vertices; surfaces holds one entry per triangle. A
// triangle faces the side from which its corners appear clockwise (its normal is
// cross(b - a, c - a)); only walkable triangles facing up count as floor. The fields may be
// filled directly; NavMesh::Bake checks them.
struct NavMeshBuildInput {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<NavSurface> surfaces;

    // Appends one triangle with corners a, b, c.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, NavSurface surface);
    // Appends a mesh (indices into its own vertices, three per triangle). Returns false, adds
    // nothing and describes the fault in *error (when given) if the indices do not fit.
    bool AddMesh(const std::vector<Vector3>& meshVertices, const std::vector<int>& meshIndices,
                 NavSurface surface, std::string* error = nullptr);
    // Appends a box with the given centre, half extents (>= 0) and rotation, faces outward:
    // its top face only for Walkable, all six faces for Obstacle.
    void AddBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                NavSurface surface);
    // Number of triangles (indices / 3).
    int GetTriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Removes everything.
    void Clear();
};

}  // namespace nw
