#pragma once
// The navigation mesh's implementation, shared by its bake, its stored form and its queries.
// Internal to this folder.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/RecastConversions.h"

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

inline std::string FormatNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

inline std::string FormatVector(const Vector3& v) {
    return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " + FormatNumber(v.z) + ")";
}

inline std::unique_ptr<NavMesh> Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return nullptr;
}

// Returns an empty string when the settings can be baked with, else what is wrong.
std::string CheckSettings(const NavMeshSettings& s);

}  // namespace navmesh_detail

struct NavMesh::Grid {
    dtNavMeshParams params;
};

struct NavMesh::Impl {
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
