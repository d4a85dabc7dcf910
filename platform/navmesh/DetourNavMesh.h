#pragma once
// The navigation mesh on Detour: its bake, its stored form and its queries. Internal to this
// folder, which builds the navigation mesh library.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>

#include "platform/navigation/NavMeshBackend.h"
#include "platform/navmesh/RecastConversions.h"

namespace nw {

namespace navmesh_detail {

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxGridSide = 4096;
constexpr long long kMaxGridCells = 8LL * 1024 * 1024;
// Tiled bakes hold one tile at a time, so they may cover far more cells.
constexpr long long kMaxTiledGridCells = 256LL * 1024 * 1024;
// With 32-bit polygon references, tile and polygon index share 22 bits.
constexpr int kMaxTiles = 1 << 12;
// Smaller tiles would be mostly border.
constexpr int kMinTileSize = 16;

struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Bits that number count tiles.
inline int TileBits(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

inline std::unique_ptr<NavMeshBackend> Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return nullptr;
}

// Returns an empty string when the settings can be baked with, else what is wrong.
std::string CheckSettings(const NavMeshSettings& s);

}  // namespace navmesh_detail

class DetourNavMesh final : public NavMeshBackend {
public:
    ~DetourNavMesh() override;
    DetourNavMesh(const DetourNavMesh&) = delete;
    DetourNavMesh& operator=(const DetourNavMesh&) = delete;

    static std::unique_ptr<NavMeshBackend> Bake(const NavMeshBuildInput& input,
                                                const NavMeshSettings& settings,
                                                std::string* error);
    static std::unique_ptr<NavMeshBackend> FromData(const std::vector<unsigned char>& data,
                                                    const NavMeshSettings& settings,
                                                    std::string* error);

    std::vector<unsigned char> GetData() const override;
    std::optional<NavPath> FindPath(const Vector3& start, const Vector3& end) const override;
    std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance) const override;
    std::optional<Vector3> SamplePositionNear(const Vector3& point, float maxDistance,
                                              std::uint64_t& polygon) const override;
    std::optional<NavRaycastResult> Raycast(const Vector3& start,
                                            const Vector3& end) const override;
    Vector3 GetSearchExtents() const override;
    void SetSearchExtents(const Vector3& halfExtents) override;
    const NavMeshSettings& GetSettings() const override;
    int GetPolygonCount() const override;
    int GetTileCount() const override;
    std::vector<Vector3> GetPolygonEdges() const override;
    Vector3 GetBoundsMin() const override;
    Vector3 GetBoundsMax() const override;

private:
    struct Impl;
    // Detour's tile grid.
    struct Grid;
    // One tile's Detour data, allocated by Detour.
    struct Tile {
        unsigned char* data = nullptr;
        int size = 0;
    };
    explicit DetourNavMesh(std::unique_ptr<Impl> impl);
    // The mesh of grid's tiles; takes every tile's data in every case.
    static std::unique_ptr<NavMeshBackend> Assemble(const Grid& grid, std::vector<Tile> tiles,
                                                    const NavMeshSettings& settings,
                                                    std::string* error);
    std::unique_ptr<Impl> impl_;
};

struct DetourNavMesh::Grid {
    dtNavMeshParams params;
};

struct DetourNavMesh::Impl {
    NavMeshSettings settings;
    std::unique_ptr<dtNavMesh, navmesh_detail::NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, navmesh_detail::QueryDeleter> query;
    dtQueryFilter filter;
    Vector3 extents{0.0f};
    Vector3 boundsMin{0.0f};
    Vector3 boundsMax{0.0f};
    int polygonCount = 0;
    int tileCount = 0;

    // Nearest polygon to point within the given half extents; 0 when there is none.
    dtPolyRef FindNearest(const Vector3& point, const Vector3& halfExtents, Vector3* nearest) {
        float center[3], ext[3], result[3];
        ToRecast(point, center);
        ToRecast(halfExtents, ext);
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(center, ext, &filter, &ref, result))) return 0;
        if (ref != 0 && nearest) *nearest = FromRecast(result);
        return ref;
    }
};

}  // namespace nw
