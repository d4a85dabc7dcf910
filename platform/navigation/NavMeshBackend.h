#pragma once
// What a navigation mesh is made of: the mesh itself lives in the navigation mesh library
// (platform/navmesh, built on Recast and Detour), which the process opens at its first bake
// or load, so that runs of levels without a mesh never load Recast and Detour. Internal to
// platform/navigation and platform/navmesh.

#include <cstdint>
#include <cstdio>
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

// A baked mesh; NavMesh forwards to it and documents each call.
class NavMeshBackend {
public:
    virtual ~NavMeshBackend() = default;

    virtual std::vector<unsigned char> GetData() const = 0;
    virtual std::optional<NavPath> FindPath(const Vector3& start, const Vector3& end) const = 0;
    virtual std::optional<Vector3> SamplePosition(const Vector3& point,
                                                  float maxDistance) const = 0;
    virtual std::optional<Vector3> SamplePositionNear(const Vector3& point, float maxDistance,
                                                      std::uint64_t& polygon) const = 0;
    virtual std::optional<NavRaycastResult> Raycast(const Vector3& start,
                                                    const Vector3& end) const = 0;
    virtual Vector3 GetSearchExtents() const = 0;
    // halfExtents has been checked: finite and positive.
    virtual void SetSearchExtents(const Vector3& halfExtents) = 0;
    virtual const NavMeshSettings& GetSettings() const = 0;
    virtual int GetPolygonCount() const = 0;
    virtual int GetTileCount() const = 0;
    virtual std::vector<Vector3> GetPolygonEdges() const = 0;
    virtual Vector3 GetBoundsMin() const = 0;
    virtual Vector3 GetBoundsMax() const = 0;
};

namespace navmesh_detail {

// Numbers and points in the messages of both sides: "%g", "(x, y, z)".
inline std::string FormatNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

inline std::string FormatVector(const Vector3& v) {
    return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " + FormatNumber(v.z) + ")";
}

}  // namespace navmesh_detail

// The entry points of the navigation mesh library, as NavMesh::Bake and NavMesh::FromData
// describe them.
struct NavMeshLibraryApi {
    std::unique_ptr<NavMeshBackend> (*bake)(const NavMeshBuildInput& input,
                                            const NavMeshSettings& settings, std::string* error);
    std::unique_ptr<NavMeshBackend> (*fromData)(const std::vector<unsigned char>& data,
                                                const NavMeshSettings& settings,
                                                std::string* error);
};

// The library's one exported function, which returns its entry points.
constexpr const char* kNavMeshLibraryEntry = "nw_navmesh_library";

}  // namespace nw
