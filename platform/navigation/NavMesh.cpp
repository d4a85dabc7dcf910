#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/Log.h"
#include "platform/navigation/RecastConversions.h"

namespace nw {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxGridSide = 4096;
constexpr long long kMaxGridCells = 8LL * 1024 * 1024;

// Collects Recast's own error lines so a failed step can say why.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string messages;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!messages.empty()) messages += "; ";
        messages.append(msg, static_cast<size_t>(len));
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

std::string FormatNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string FormatVector(const Vector3& v) {
    return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " + FormatNumber(v.z) + ")";
}

std::unique_ptr<NavMesh> Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return nullptr;
}

// Returns an empty string when the settings can be baked with, else what is wrong.
std::string CheckSettings(const NavMeshSettings& s) {
    struct Field {
        const char* name;
        float value;
        bool mustBePositive;
    };
    const Field fields[] = {
        {"agentRadius", s.agentRadius, false},
        {"agentHeight", s.agentHeight, true},
        {"maxClimb", s.maxClimb, false},
        {"maxSlope", s.maxSlope, false},
        {"cellSize", s.cellSize, true},
        {"cellHeight", s.cellHeight, true},
        {"minRegionArea", s.minRegionArea, false},
    };
    for (const Field& f : fields) {
        bool ok = std::isfinite(f.value) && (f.mustBePositive ? f.value > 0 : f.value >= 0);
        if (!ok) {
            return std::string("navigation settings: ") + f.name + " must be a " +
                   (f.mustBePositive ? "positive" : "non-negative") + " number, got " +
                   FormatNumber(f.value);
        }
    }
    if (s.maxSlope >= 90.0f) {
        return "navigation settings: maxSlope must be below 90 degrees, got " +
               FormatNumber(s.maxSlope);
    }
    if (std::ceil(s.agentHeight / s.cellHeight) < 3.0f) {
        return "navigation settings: agentHeight " + FormatNumber(s.agentHeight) +
               " must be at least 3 cell heights (cellHeight " + FormatNumber(s.cellHeight) + ")";
    }
    return {};
}

// Returns an empty string when the triangle soup is well formed, else what is wrong.
std::string CheckInput(const NavMeshBuildInput& input) {
    for (size_t i = 0; i < input.vertices.size(); ++i) {
        if (!IsFinite(input.vertices[i])) {
            return "navigation input: vertex " + std::to_string(i) + " is not finite " +
                   FormatVector(input.vertices[i]);
        }
    }
    if (input.indices.size() % 3 != 0) {
        return "navigation input: " + std::to_string(input.indices.size()) +
               " indices, not a multiple of 3";
    }
    const int vertexCount = static_cast<int>(input.vertices.size());
    for (size_t i = 0; i < input.indices.size(); ++i) {
        int index = input.indices[i];
        if (index < 0 || index >= vertexCount) {
            return "navigation input: triangle " + std::to_string(i / 3) + " refers to vertex " +
                   std::to_string(index) + ", but there are " + std::to_string(vertexCount) +
                   " vertices";
        }
    }
    if (input.surfaces.size() != input.indices.size() / 3) {
        return "navigation input: " + std::to_string(input.surfaces.size()) +
               " surface flags for " + std::to_string(input.indices.size() / 3) + " triangles";
    }
    return {};
}

// True when the triangle faces up no steeper than maxSlope degrees.
bool IsWalkableFace(const Vector3& a, const Vector3& b, const Vector3& c, float maxSlope) {
    Vector3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    if (!(length > 1e-12f)) return false;
    return n.y / length > std::cos(glm::radians(maxSlope));
}

}  // namespace

struct NavMesh::Impl {
    NavMeshSettings settings;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    Vector3 extents{0.0f};
    Vector3 boundsMin{0.0f};
    Vector3 boundsMax{0.0f};
    int polygonCount = 0;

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

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Bake(const NavMeshBuildInput& input,
                                       const NavMeshSettings& settings, std::string* error) {
    if (std::string fault = CheckSettings(settings); !fault.empty()) return Fail(error, fault);
    if (std::string fault = CheckInput(input); !fault.empty()) return Fail(error, fault);

    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;

    // Walkable triangles go first. A new span that overlaps an existing one keeps its own
    // area if it reaches higher by more than the climb, else the merged span is walkable if
    // either was. Obstacles added last therefore block wherever they rise above the floor; a
    // floor added after an obstacle would make the obstacle's top walkable.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(input.indices.size());
    int walkableCount = 0;
    Vector3 walkMin(FLT_MAX), walkMax(-FLT_MAX);
    for (int pass = 0; pass < 2; ++pass) {
        const NavSurface wanted = pass == 0 ? NavSurface::Walkable : NavSurface::Obstacle;
        for (int t = 0; t < input.GetTriangleCount(); ++t) {
            if (input.surfaces[t] != wanted) continue;
            const int* idx = &input.indices[t * 3];
            const Vector3& a = input.vertices[idx[0]];
            const Vector3& b = input.vertices[idx[1]];
            const Vector3& c = input.vertices[idx[2]];
            unsigned char area = RC_NULL_AREA;
            if (pass == 0 && IsWalkableFace(a, b, c, settings.maxSlope)) {
                area = RC_WALKABLE_AREA;
                ++walkableCount;
                walkMin = glm::min(walkMin, glm::min(a, glm::min(b, c)));
                walkMax = glm::max(walkMax, glm::max(a, glm::max(b, c)));
            }
            tris.insert(tris.end(), idx, idx + 3);
            areas.push_back(area);
        }
    }
    if (walkableCount == 0) {
        int walkableFlagged = static_cast<int>(
            std::count(input.surfaces.begin(), input.surfaces.end(), NavSurface::Walkable));
        if (walkableFlagged == 0) {
            return Fail(error, "navigation input: no walkable triangles (" +
                                   std::to_string(input.GetTriangleCount()) +
                                   " triangles, none marked walkable)");
        }
        return Fail(error, "navigation input: none of the " + std::to_string(walkableFlagged) +
                               " walkable triangles faces up within maxSlope " +
                               FormatNumber(settings.maxSlope) + " degrees");
    }

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(4.0f / (cs * cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6.0f * cs;
    cfg.detailSampleMaxError = ch;

    // The grid covers the walkable floors, plus room above them for the obstacles that cut
    // their clearance. Starting just under one cell below the lowest floor puts that floor's
    // span top (and so the mesh) on the floor rather than up to a cell above it.
    cfg.bmin[0] = walkMin.x - cs;
    cfg.bmin[1] = walkMin.y - ch * 0.999f;
    cfg.bmin[2] = walkMin.z - cs;
    cfg.bmax[0] = walkMax.x + cs;
    cfg.bmax[1] = walkMax.y + settings.agentHeight + 2.0f * ch;
    cfg.bmax[2] = walkMax.z + cs;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide ||
        static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
        return Fail(error, "navigation input: walkable area " +
                               FormatNumber(walkMax.x - walkMin.x) + " x " +
                               FormatNumber(walkMax.z - walkMin.z) + " is too large for cellSize " +
                               FormatNumber(cs) + " (" + std::to_string(cfg.width) + " x " +
                               std::to_string(cfg.height) + " cells); use a larger cellSize");
    }
    if ((cfg.bmax[1] - cfg.bmin[1]) / ch >= RC_SPAN_MAX_HEIGHT) {
        return Fail(error, "navigation input: walkable heights span " +
                               FormatNumber(walkMax.y - walkMin.y) +
                               " units, too much for cellHeight " + FormatNumber(ch));
    }

    BuildContext ctx;
    auto stepFailed = [&](const char* step) {
        std::string message = std::string("navigation bake failed while ") + step;
        if (!ctx.messages.empty()) message += ": " + ctx.messages;
        return Fail(error, message);
    };

    std::vector<float> verts(input.vertices.size() * 3);
    for (size_t i = 0; i < input.vertices.size(); ++i) ToRecast(input.vertices[i], &verts[i * 3]);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch)) {
        return stepFailed("creating the heightfield");
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(input.vertices.size()),
                              tris.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                              cfg.walkableClimb)) {
        return stepFailed("rasterising triangles");
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return stepFailed("building the compact heightfield");
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return stepFailed("eroding by the agent radius");
    }
    if (settings.monotoneRegions) {
        if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
            return stepFailed("building monotone regions");
        }
    } else {
        if (!rcBuildDistanceField(&ctx, *chf)) return stepFailed("building the distance field");
        if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
            return stepFailed("building watershed regions");
        }
    }

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return stepFailed("building contours");
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        return stepFailed("building polygons");
    }
    if (pmesh->npolys == 0) {
        return Fail(error,
                    "navigation bake produced no polygons: every walkable surface is "
                    "narrower than the agent (agentRadius " +
                        FormatNumber(settings.agentRadius) +
                        "), too low under obstacles (agentHeight " +
                        FormatNumber(settings.agentHeight) + ") or smaller than minRegionArea " +
                        FormatNumber(settings.minRegionArea));
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return stepFailed("building the detail mesh");
    }

    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return Fail(error, "navigation bake failed while packing the mesh (" +
                               std::to_string(pmesh->nverts) + " vertices, " +
                               std::to_string(pmesh->npolys) +
                               " polygons; at most 65534 vertices fit one mesh)");
    }

    return FromTileData(data, dataSize, settings, error);
}

std::unique_ptr<NavMesh> NavMesh::FromTileData(unsigned char* data, int dataSize,
                                               const NavMeshSettings& settings,
                                               std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail(error, "navigation bake failed while creating the Detour mesh");
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxQueryNodes))) {
        return Fail(error, "navigation bake failed while creating the Detour query");
    }
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    float horizontal = std::max(2.0f, 4.0f * settings.agentRadius);
    impl->extents = Vector3(horizontal, settings.agentHeight, horizontal);
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl->mesh.get())->getTile(0);
    if (!tile || !tile->header || tile->header->polyCount < 1) {
        return Fail(error, "navigation mesh data holds no polygon");
    }
    impl->boundsMin = FromRecast(tile->header->bmin);
    impl->boundsMax = FromRecast(tile->header->bmax);
    impl->polygonCount = tile->header->polyCount;
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

std::vector<unsigned char> NavMesh::GetTileData() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh.get())->getTile(0);
    if (!tile || !tile->data) return {};
    return std::vector<unsigned char>(tile->data, tile->data + tile->dataSize);
}

std::unique_ptr<NavMesh> NavMesh::FromTileData(const std::vector<unsigned char>& data,
                                               const NavMeshSettings& settings,
                                               std::string* error) {
    if (std::string fault = CheckSettings(settings); !fault.empty()) return Fail(error, fault);
    // Detour trusts the header's counts; a file must hold at least what they promise.
    if (data.size() < sizeof(dtMeshHeader)) return Fail(error, "navigation mesh data is cut short");
    dtMeshHeader header;
    std::memcpy(&header, data.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        return Fail(error, "navigation mesh data has a wrong magic number or version");
    }
    const int counts[] = {header.polyCount,       header.vertCount,       header.maxLinkCount,
                          header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                          header.bvNodeCount,     header.offMeshConCount};
    for (int count : counts) {
        if (count < 0 || count > (1 << 20)) {
            return Fail(error, "navigation mesh data has impossible counts");
        }
    }
    // The parts Detour finds by the header's counts must fill the data exactly.
    const auto align4 = [](std::size_t size) { return (size + 3) & ~std::size_t{3}; };
    const std::size_t expected =
        align4(sizeof(dtMeshHeader)) +
        align4(sizeof(float) * 3 * static_cast<std::size_t>(header.vertCount)) +
        align4(sizeof(dtPoly) * header.polyCount) + align4(sizeof(dtLink) * header.maxLinkCount) +
        align4(sizeof(dtPolyDetail) * header.detailMeshCount) +
        align4(sizeof(float) * 3 * header.detailVertCount) + align4(4 * header.detailTriCount) +
        align4(sizeof(dtBVNode) * header.bvNodeCount) +
        align4(sizeof(dtOffMeshConnection) * header.offMeshConCount);
    if (header.polyCount < 1 || expected != data.size()) {
        return Fail(error, "navigation mesh data does not match its header");
    }
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!copy) return Fail(error, "navigation mesh data: out of memory");
    std::memcpy(copy, data.data(), data.size());
    return FromTileData(copy, static_cast<int>(data.size()), settings, error);
}

std::optional<NavPath> NavMesh::FindPath(const Vector3& start, const Vector3& end) const {
    if (!IsFinite(start) || !IsFinite(end)) return std::nullopt;
    Vector3 startOnMesh{}, endOnMesh{};
    dtPolyRef startRef = impl_->FindNearest(start, impl_->extents, &startOnMesh);
    dtPolyRef endRef = impl_->FindNearest(end, impl_->extents, &endOnMesh);
    if (startRef == 0 || endRef == 0) return std::nullopt;

    float startPos[3], endPos[3];
    ToRecast(startOnMesh, startPos);
    ToRecast(endOnMesh, endPos);
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    dtStatus status = impl_->query->findPath(startRef, endRef, startPos, endPos, &impl_->filter,
                                             polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return std::nullopt;

    NavPath path;
    // Detour's partial result ends the corridor at the polygon nearest the goal; the path
    // then ends at the point of that polygon nearest the goal.
    path.isPartial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
    if (path.isPartial) {
        float closest[3];
        if (dtStatusFailed(
                impl_->query->closestPointOnPoly(polys[polyCount - 1], endPos, closest, nullptr))) {
            return std::nullopt;
        }
        rcVcopy(endPos, closest);
    }

    std::vector<float> corners(kMaxCorners * 3);
    int cornerCount = 0;
    status =
        impl_->query->findStraightPath(startPos, endPos, polys.data(), polyCount, corners.data(),
                                       nullptr, nullptr, &cornerCount, kMaxCorners);
    if (dtStatusFailed(status) || cornerCount == 0) return std::nullopt;
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) path.isPartial = true;
    path.corners.reserve(cornerCount);
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(FromRecast(&corners[i * 3]));
    return path;
}

std::optional<Vector3> NavMesh::SamplePosition(const Vector3& point, float maxDistance) const {
    if (!IsFinite(point) || !std::isfinite(maxDistance) || maxDistance < 0.0f) {
        return std::nullopt;
    }
    Vector3 nearest;
    if (impl_->FindNearest(point, Vector3(maxDistance), &nearest) == 0) return std::nullopt;
    if (glm::distance(nearest, point) > maxDistance) return std::nullopt;
    return nearest;
}

std::optional<Vector3> NavMesh::SamplePositionNear(const Vector3& point, float maxDistance,
                                                   std::uint64_t& polygon) const {
    if (!IsFinite(point) || !std::isfinite(maxDistance) || maxDistance < 0.0f) {
        return std::nullopt;
    }
    const auto ref = static_cast<dtPolyRef>(polygon);
    if (ref != 0 && impl_->query->isValidPolyRef(ref, &impl_->filter)) {
        // Over its polygon and within the climb height, the nearest search would settle on
        // this height too: it prefers the polygon under a point over any other.
        float pos[3];
        ToRecast(point, pos);
        float height = 0;
        if (dtStatusSucceed(impl_->query->getPolyHeight(ref, pos, &height)) &&
            std::abs(height - pos[1]) <= impl_->settings.maxClimb) {
            Vector3 onMesh = point;
            onMesh.y = height;
            if (glm::distance(onMesh, point) <= maxDistance) return onMesh;
        }
    }
    Vector3 nearest;
    const dtPolyRef found = impl_->FindNearest(point, Vector3(maxDistance), &nearest);
    polygon = found;
    if (found == 0) return std::nullopt;
    if (glm::distance(nearest, point) > maxDistance) return std::nullopt;
    return nearest;
}

std::optional<NavRaycastResult> NavMesh::Raycast(const Vector3& start, const Vector3& end) const {
    if (!IsFinite(start) || !IsFinite(end)) return std::nullopt;
    Vector3 startOnMesh;
    dtPolyRef startRef = impl_->FindNearest(start, impl_->extents, &startOnMesh);
    if (startRef == 0) return std::nullopt;

    float startPos[3], endPos[3];
    ToRecast(startOnMesh, startPos);
    ToRecast(end, endPos);
    std::vector<dtPolyRef> visited(kMaxPathPolys);
    dtRaycastHit hit{};
    hit.path = visited.data();
    hit.maxPath = kMaxPathPolys;
    if (dtStatusFailed(
            impl_->query->raycast(startRef, startPos, endPos, &impl_->filter, 0, &hit))) {
        return std::nullopt;
    }

    NavRaycastResult result;
    result.isBlocked = hit.t <= 1.0f;
    float t = result.isBlocked ? hit.t : 1.0f;
    Vector3 position = startOnMesh + (end - startOnMesh) * t;
    // The ray runs in the horizontal plane; take the height from the last polygon crossed.
    if (hit.pathCount > 0) {
        float pos[3], height = 0.0f;
        ToRecast(position, pos);
        if (dtStatusSucceed(
                impl_->query->getPolyHeight(visited[hit.pathCount - 1], pos, &height))) {
            position.y = height;
        }
    }
    result.position = position;
    if (result.isBlocked) result.normal = FromRecast(hit.hitNormal);
    Vector3 walked = position - startOnMesh;
    result.distance = std::sqrt(walked.x * walked.x + walked.z * walked.z);
    return result;
}

Vector3 NavMesh::GetSearchExtents() const {
    return impl_->extents;
}

void NavMesh::SetSearchExtents(const Vector3& halfExtents) {
    if (IsFinite(halfExtents) && halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0) {
        impl_->extents = halfExtents;
        return;
    }
    Log::Warning("NavMesh: search extents must be positive numbers, got " +
                 FormatVector(halfExtents) + "; kept " + FormatVector(impl_->extents));
}

const NavMeshSettings& NavMesh::GetSettings() const {
    return impl_->settings;
}
int NavMesh::GetPolygonCount() const {
    return impl_->polygonCount;
}
Vector3 NavMesh::GetBoundsMin() const {
    return impl_->boundsMin;
}
Vector3 NavMesh::GetBoundsMax() const {
    return impl_->boundsMax;
}

}  // namespace nw
