#pragma once
// A baked navigation mesh (one Recast tile, or a grid of them for a large floor) and the
// Detour queries on it. Recast and Detour sit in the navigation mesh library, which the
// first Bake or FromData of the process opens.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavPath.h"
#include "platform/navigation/NavRaycastResult.h"

namespace nw {

class NavMeshBackend;

// Immutable once baked. Queries are const but share one Detour query object, so a mesh is
// used from one thread at a time (the engine's main thread).
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Bakes input with settings. Returns nullptr and writes what is wrong to *error (when
    // given) when the navigation mesh library cannot be opened, for bad settings, bad input
    // (non-finite vertex, index out of range, no walkable triangle) or a bake that yields no
    // polygon; the caller adds where the input came from.
    static std::unique_ptr<NavMesh> Bake(const NavMeshBuildInput& input,
                                         const NavMeshSettings& settings,
                                         std::string* error = nullptr);

    // The baked mesh (its tile grid and every tile's Detour data), to be stored and read
    // back by FromData on this machine.
    std::vector<unsigned char> GetData() const;
    // A mesh from data written by GetData with the same settings. Returns nullptr and
    // writes what is wrong to *error for data that is not such a mesh, or when the
    // navigation mesh library cannot be opened.
    static std::unique_ptr<NavMesh> FromData(const std::vector<unsigned char>& data,
                                             const NavMeshSettings& settings,
                                             std::string* error = nullptr);

    // Straight path from start to end, both first moved to the nearest mesh point within the
    // search extents. An unreachable end gives a partial path to the nearest reachable point.
    // nullopt when start or end is non-finite or has no mesh within the search extents.
    std::optional<NavPath> FindPath(const Vector3& start, const Vector3& end) const;
    // Nearest mesh point within maxDistance of point, or nullopt.
    std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance) const;
    // SamplePosition for a caller that moves a little at a time: polygon holds the polygon
    // of the last sample (0 at first). While point stays over it within the climb height,
    // the mesh's height there is read directly; otherwise this samples as SamplePosition
    // does and remembers the polygon found (0 when none).
    std::optional<Vector3> SamplePositionNear(const Vector3& point, float maxDistance,
                                              std::uint64_t& polygon) const;
    // Walks straight from start (moved onto the mesh) toward end over the mesh and reports
    // the first edge that blocks it. nullopt when start has no mesh within the search extents.
    std::optional<NavRaycastResult> Raycast(const Vector3& start, const Vector3& end) const;

    // Half size of the box searched around query points for the nearest mesh polygon.
    // Defaults to (max(2, 4 * agentRadius), agentHeight, same); components must be positive.
    Vector3 GetSearchExtents() const;
    void SetSearchExtents(const Vector3& halfExtents);

    // The settings the mesh was baked with.
    const NavMeshSettings& GetSettings() const;
    // Number of polygons in the mesh (at least one).
    int GetPolygonCount() const;
    // Number of tiles that hold polygons (1 unless the floor was baked as tiles).
    int GetTileCount() const;
    // The outline of every polygon as pairs of points (edge start, edge end), for drawing the
    // mesh; an edge two polygons share appears once.
    std::vector<Vector3> GetPolygonEdges() const;
    // Corners of the box enclosing the mesh.
    Vector3 GetBoundsMin() const;
    Vector3 GetBoundsMax() const;

private:
    explicit NavMesh(std::unique_ptr<NavMeshBackend> backend);
    std::unique_ptr<NavMeshBackend> backend_;
};

}  // namespace nw
