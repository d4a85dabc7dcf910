#pragma once
// Triangle mesh data: vertex positions with optional normals and texture coordinates, and
// triangles as index triples. Front faces wind clockwise as seen from their front, so the
// outward normal of triangle (a, b, c) is cross(b - a, c - a). A mesh is an asset when
// loaded from data ({"type": "Mesh", "primitive": "Cube"} or "vertices"/"uv"/"triangles")
// and a plain object owned by whoever creates it from code.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Asset.h"
#include "platform/render/Bounds.h"
#include "platform/render/PrimitiveMesh.h"

namespace nw {

class Mesh final : public Asset {
public:
    // A new mesh with the shape of kind (empty for None).
    static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveMesh kind);
    // One shared, never-changing mesh per kind for the whole run (nullptr for None).
    static Mesh* GetSharedPrimitive(PrimitiveMesh kind);

    // Name given by SetName, else the asset's file name.
    std::string GetName() const;
    void SetName(std::string name) { name_ = std::move(name); }

    // Removes every vertex, normal, uv and triangle.
    void Clear();
    // Replaces the positions and recalculates the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    // The same, exchanging: vertices receives the old positions, so that a mesh rebuilt every
    // frame can hand its buffer back and forth without allocating.
    void SwapVertices(std::vector<Vector3>& vertices);
    // Replaces the normals (one per vertex for renderers to use them).
    void SetNormals(std::vector<Vector3> normals);
    // Replaces the texture coordinates (one per vertex for renderers to use them).
    void SetUV(std::vector<Vector2> uv);
    // Replaces the triangles. Refuses (logs an error, keeps the old ones, returns false) a
    // count that is not a multiple of 3 or an index outside the vertices.
    bool SetTriangles(std::vector<int> triangles);
    // Normals from the triangles: each vertex gets the area-weighted mean of its faces'.
    void RecalculateNormals();
    // Bounds from the vertices (empty box at the origin when there are none).
    void RecalculateBounds();

    // The data as set.
    const std::vector<Vector3>& GetVertices() const { return vertices_; }
    const std::vector<Vector3>& GetNormals() const { return normals_; }
    const std::vector<Vector2>& GetUV() const { return uv_; }
    const std::vector<int>& GetTriangles() const { return triangles_; }
    int GetVertexCount() const { return static_cast<int>(vertices_.size()); }
    int GetTriangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    // Local-space bounds of the vertices.
    const Bounds& GetBounds() const { return bounds_; }
    // Increases with every change, so a back end knows when to upload the mesh again.
    std::uint64_t GetVersion() const { return version_; }

private:
    friend void RegisterRenderTypes();
    void Touch() { ++version_; }

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace nw
