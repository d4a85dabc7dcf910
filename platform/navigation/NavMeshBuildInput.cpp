/*
 * Appends triangles, whole meshes and boxes to one growing triangle list. Each addition numbers
 * its indices from the vertex count at that moment, so geometry added earlier stays valid. Boxes
 * go through AddTriangle and share no corners, while AddMesh keeps the sharing of its source. The
 * adders keep three indices for each surface entry.
 */
#include "platform/navigation/NavMeshBuildInput.h"

namespace nw {

void NavMeshBuildInput::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                    NavSurface surface) {
    // With 6 vertices stored, the new triangle gets indices 6, 7, 8.
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    surfaces.push_back(surface);
}

bool NavMeshBuildInput::AddMesh(const std::vector<Vector3>& meshVertices,
                                const std::vector<int>& meshIndices, NavSurface surface,
                                std::string* error) {
    if (meshIndices.size() % 3 != 0) {
        if (error) {
            *error =
                "mesh has " + std::to_string(meshIndices.size()) + " indices, not a multiple of 3";
        }
        return false;
    }
    // All indices are checked before anything is appended, so a rejected mesh leaves the input as
    // it was.
    for (size_t i = 0; i < meshIndices.size(); ++i) {
        int index = meshIndices[i];
        if (index < 0 || index >= static_cast<int>(meshVertices.size())) {
            if (error) {
                *error = "mesh index " + std::to_string(i) + " is " + std::to_string(index) +
                         ", outside 0.." +
                         std::to_string(static_cast<int>(meshVertices.size()) - 1);
            }
            return false;
        }
    }
    // Shifts the mesh's own numbering: with 4 vertices already stored, its index 2 becomes 6.
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
    for (int index : meshIndices) indices.push_back(base + index);
    surfaces.insert(surfaces.end(), meshIndices.size() / 3, surface);
    return true;
}

void NavMeshBuildInput::AddBox(const Vector3& center, const Vector3& halfExtents,
                               const Quaternion& rotation, NavSurface surface) {
    const Vector3 h = glm::abs(halfExtents);
    // Takes a sign per axis. The rotation is applied before the centre is added, so the box turns
    // about its own centre.
    auto corner = [&](float sx, float sy, float sz) {
        return center + rotation * Vector3(sx * h.x, sy * h.y, sz * h.z);
    };
    // Each face as a quad whose corners run clockwise seen from outside the box, so that
    // cross(b - a, c - a) points outward.
    auto quad = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
        // Splits the quad along the diagonal a-c; both halves keep the quad's winding and so face
        // the same way.
        AddTriangle(a, b, c, surface);
        AddTriangle(a, c, d, surface);
    };
    // Top (+Y), seen from above: -x-z, -x+z, +x+z, +x-z is clockwise.
    quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1));
    // Floor ends here with 2 triangles; an obstacle goes on to 12.
    if (surface == NavSurface::Walkable) return;
    quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1));  // -Y
    quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1));      // +X
    quad(corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1));  // -X
    quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1));      // +Z
    quad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1));  // -Z
}

void NavMeshBuildInput::Clear() {
    // The three lists must be emptied together, or the next indices and surfaces would no longer
    // match.
    vertices.clear();
    indices.clear();
    surfaces.clear();
}

}  // namespace nw
