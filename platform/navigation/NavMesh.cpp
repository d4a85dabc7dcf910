#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/Log.h"
#include "platform/navigation/NavTileBake.h"
#include "platform/navigation/RecastConversions.h"

namespace nw {

namespace {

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

// Serialised mesh: this header, then per tile its size (4 bytes) and Detour's tile data.
constexpr char kDataMagic[8] = {'N', 'W', 'N', 'A', 'V', 'T', '0', '1'};
struct DataHeader {
    char magic[8];
    std::uint32_t tileCount;
    float orig[3];
    float tileWidth;
    float tileHeight;
    std::int32_t maxTiles;
    std::int32_t maxPolys;
};

// Bits that number count tiles.
int TileBits(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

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
    if (s.tileSize != 0 && (s.tileSize < kMinTileSize || s.tileSize > kMaxGridSide)) {
        return "navigation settings: tileSize must be 0 (no tiles) or from " +
               std::to_string(kMinTileSize) + " to " + std::to_string(kMaxGridSide) +
               " cells, got " + std::to_string(s.tileSize);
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

// Empty when data is one Detour tile whose parts, as its header counts them, fill it exactly
// (Detour trusts those counts); else what is wrong.
std::string CheckTileData(const unsigned char* data, std::size_t size) {
    dtMeshHeader header;
    if (size < sizeof header) return "navigation mesh data is cut short";
    std::memcpy(&header, data, sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        return "navigation mesh data has a wrong magic number or version";
    }
    const int counts[] = {header.polyCount,       header.vertCount,       header.maxLinkCount,
                          header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                          header.bvNodeCount,     header.offMeshConCount};
    for (int count : counts) {
        if (count < 0 || count > (1 << 20)) return "navigation mesh data has impossible counts";
    }
    const auto align4 = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    const std::size_t expected =
        align4(sizeof(dtMeshHeader)) +
        align4(sizeof(float) * 3 * static_cast<std::size_t>(header.vertCount)) +
        align4(sizeof(dtPoly) * header.polyCount) + align4(sizeof(dtLink) * header.maxLinkCount) +
        align4(sizeof(dtPolyDetail) * header.detailMeshCount) +
        align4(sizeof(float) * 3 * header.detailVertCount) + align4(4 * header.detailTriCount) +
        align4(sizeof(dtBVNode) * header.bvNodeCount) +
        align4(sizeof(dtOffMeshConnection) * header.offMeshConCount);
    if (header.polyCount < 1 || expected != size) {
        return "navigation mesh data does not match its header";
    }
    return {};
}

}  // namespace

struct NavMesh::Grid {
    dtNavMeshParams params;
};

struct NavMesh::Impl {
    NavMeshSettings settings;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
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
    NavTileGeometry geometry;
    geometry.vertices.resize(input.vertices.size() * 3);
    for (size_t i = 0; i < input.vertices.size(); ++i) {
        ToRecast(input.vertices[i], &geometry.vertices[i * 3]);
    }
    geometry.triangles.reserve(input.indices.size());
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
            geometry.triangles.insert(geometry.triangles.end(), idx, idx + 3);
            geometry.areas.push_back(area);
            const Vector3 lo = glm::min(a, glm::min(b, c));
            const Vector3 hi = glm::max(a, glm::max(b, c));
            geometry.footprints.insert(geometry.footprints.end(), {lo.x, lo.z, hi.x, hi.z});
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

    // The grid covers the walkable floors, plus room above them for the obstacles that cut
    // their clearance. Starting just under one cell below the lowest floor puts that floor's
    // span top (and so the mesh) on the floor rather than up to a cell above it.
    float bmin[3] = {walkMin.x - cs, walkMin.y - ch * 0.999f, walkMin.z - cs};
    float bmax[3] = {walkMax.x + cs, walkMax.y + settings.agentHeight + 2.0f * ch, walkMax.z + cs};
    int width = 0, depth = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &depth);
    const int tileSize = settings.tileSize;
    const bool tiled = tileSize > 0 && (width > tileSize || depth > tileSize);
    const int tilesX = tiled ? (width + tileSize - 1) / tileSize : 1;
    const int tilesY = tiled ? (depth + tileSize - 1) / tileSize : 1;
    const bool tooLarge = tiled ? static_cast<long long>(width) * depth > kMaxTiledGridCells ||
                                      tilesX * tilesY > kMaxTiles
                                : width > kMaxGridSide || depth > kMaxGridSide ||
                                      static_cast<long long>(width) * depth > kMaxGridCells;
    if (tooLarge) {
        return Fail(error, "navigation input: walkable area " +
                               FormatNumber(walkMax.x - walkMin.x) + " x " +
                               FormatNumber(walkMax.z - walkMin.z) + " is too large for cellSize " +
                               FormatNumber(cs) + " (" + std::to_string(width) + " x " +
                               std::to_string(depth) + " cells); use a larger cellSize" +
                               (tiled ? "" : " or a tileSize"));
    }
    if ((bmax[1] - bmin[1]) / ch >= RC_SPAN_MAX_HEIGHT) {
        return Fail(error, "navigation input: walkable heights span " +
                               FormatNumber(walkMax.y - walkMin.y) +
                               " units, too much for cellHeight " + FormatNumber(ch));
    }

    // A tile bakes a border of cells around itself, so its walls, erosion and regions near
    // its edges come out as they would in one large bake and its edges meet its neighbours'.
    const int border = tiled ? NavWalkableRadiusCells(settings) + 3 : 0;
    const float tileSide = static_cast<float>(tileSize) * cs;
    std::vector<Tile> tiles;
    dtNavMeshParams params{};
    rcVcopy(params.orig, bmin);
    params.tileWidth = tileSide;
    params.tileHeight = tileSide;
    params.maxTiles = tilesX * tilesY;
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            NavTileSpec spec;
            spec.tileX = tx;
            spec.tileY = ty;
            spec.borderSize = border;
            spec.width = tiled ? tileSize + 2 * border : width;
            spec.depth = tiled ? tileSize + 2 * border : depth;
            rcVcopy(spec.boundsMin, bmin);
            rcVcopy(spec.boundsMax, bmax);
            if (tiled) {
                spec.boundsMin[0] = bmin[0] + (static_cast<float>(tx * tileSize - border)) * cs;
                spec.boundsMin[2] = bmin[2] + (static_cast<float>(ty * tileSize - border)) * cs;
                spec.boundsMax[0] =
                    bmin[0] + (static_cast<float>((tx + 1) * tileSize + border)) * cs;
                spec.boundsMax[2] =
                    bmin[2] + (static_cast<float>((ty + 1) * tileSize + border)) * cs;
            }
            NavTileResult baked = BakeNavTile(geometry, settings, spec);
            if (!baked.error.empty()) {
                for (Tile& tile : tiles) dtFree(tile.data);
                return Fail(error, baked.error);
            }
            if (baked.data) tiles.push_back({baked.data, baked.size});
        }
    }
    if (tiles.empty()) {
        return Fail(error,
                    "navigation bake produced no polygons: every walkable surface is "
                    "narrower than the agent (agentRadius " +
                        FormatNumber(settings.agentRadius) +
                        "), too low under obstacles (agentHeight " +
                        FormatNumber(settings.agentHeight) + ") or smaller than minRegionArea " +
                        FormatNumber(settings.minRegionArea));
    }
    if (tiled) {
        params.maxPolys = 1 << (22 - TileBits(params.maxTiles));
    } else {
        // One tile: the grid is the tile's own box, as Detour sets it up for a single tile.
        const auto* header = reinterpret_cast<const dtMeshHeader*>(tiles[0].data);
        rcVcopy(params.orig, header->bmin);
        params.tileWidth = header->bmax[0] - header->bmin[0];
        params.tileHeight = header->bmax[2] - header->bmin[2];
        params.maxPolys = header->polyCount;
    }
    return Assemble(Grid{params}, std::move(tiles), settings, error);
}

std::unique_ptr<NavMesh> NavMesh::Assemble(const Grid& grid, std::vector<Tile> tiles,
                                           const NavMeshSettings& settings, std::string* error) {
    const dtNavMeshParams& params = grid.params;
    // Tiles not yet handed to Detour are freed here whatever happens.
    std::size_t added = 0;
    auto freeRest = [&] {
        for (std::size_t i = added; i < tiles.size(); ++i) dtFree(tiles[i].data);
    };
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->mesh.reset(dtAllocNavMesh());
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params))) {
        freeRest();
        return Fail(error, "navigation mesh data: Detour refused the tile grid");
    }
    impl->boundsMin = Vector3(FLT_MAX);
    impl->boundsMax = Vector3(-FLT_MAX);
    for (; added < tiles.size(); ++added) {
        const auto* header = reinterpret_cast<const dtMeshHeader*>(tiles[added].data);
        if (header->polyCount > params.maxPolys) {
            freeRest();
            return Fail(error, "navigation mesh data: a tile holds " +
                                   std::to_string(header->polyCount) + " polygons, more than " +
                                   std::to_string(params.maxPolys) +
                                   " fit; use a smaller tileSize");
        }
        impl->boundsMin = glm::min(impl->boundsMin, FromRecast(header->bmin));
        impl->boundsMax = glm::max(impl->boundsMax, FromRecast(header->bmax));
        impl->polygonCount += header->polyCount;
        ++impl->tileCount;
        // With DT_TILE_FREE_DATA the mesh owns the data once the tile is added.
        if (dtStatusFailed(impl->mesh->addTile(tiles[added].data, tiles[added].size,
                                               DT_TILE_FREE_DATA, 0, nullptr))) {
            freeRest();
            return Fail(error, "navigation mesh data: Detour refused tile " +
                                   std::to_string(added) + " (overlapping or out of range)");
        }
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxQueryNodes))) {
        return Fail(error, "navigation bake failed while creating the Detour query");
    }
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    float horizontal = std::max(2.0f, 4.0f * settings.agentRadius);
    impl->extents = Vector3(horizontal, settings.agentHeight, horizontal);
    if (impl->polygonCount < 1) return Fail(error, "navigation mesh data holds no polygon");
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

std::vector<unsigned char> NavMesh::GetData() const {
    const dtNavMesh& mesh = *impl_->mesh;
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header && tile->data) tiles.push_back(tile);
    }
    const dtNavMeshParams* params = mesh.getParams();
    DataHeader header;
    std::memcpy(header.magic, kDataMagic, sizeof header.magic);
    header.tileCount = static_cast<std::uint32_t>(tiles.size());
    rcVcopy(header.orig, params->orig);
    header.tileWidth = params->tileWidth;
    header.tileHeight = params->tileHeight;
    header.maxTiles = params->maxTiles;
    header.maxPolys = params->maxPolys;
    std::size_t total = sizeof header;
    for (const dtMeshTile* tile : tiles) total += sizeof(std::uint32_t) + tile->dataSize;
    std::vector<unsigned char> data(total);
    unsigned char* out = data.data();
    std::memcpy(out, &header, sizeof header);
    out += sizeof header;
    for (const dtMeshTile* tile : tiles) {
        const auto size = static_cast<std::uint32_t>(tile->dataSize);
        std::memcpy(out, &size, sizeof size);
        std::memcpy(out + sizeof size, tile->data, size);
        out += sizeof size + size;
    }
    return data;
}

std::unique_ptr<NavMesh> NavMesh::FromData(const std::vector<unsigned char>& data,
                                           const NavMeshSettings& settings, std::string* error) {
    if (std::string fault = CheckSettings(settings); !fault.empty()) return Fail(error, fault);
    DataHeader header;
    if (data.size() < sizeof header) return Fail(error, "navigation mesh data is cut short");
    std::memcpy(&header, data.data(), sizeof header);
    if (std::memcmp(header.magic, kDataMagic, sizeof header.magic) != 0) {
        return Fail(error, "navigation mesh data has a wrong magic number or version");
    }
    const bool gridOk =
        std::isfinite(header.orig[0]) && std::isfinite(header.orig[1]) &&
        std::isfinite(header.orig[2]) && header.tileWidth > 0 && header.tileHeight > 0 &&
        std::isfinite(header.tileWidth) && std::isfinite(header.tileHeight) &&
        header.maxTiles >= 1 && header.maxTiles <= kMaxTiles && header.maxPolys >= 1 &&
        header.tileCount >= 1 && header.tileCount <= static_cast<std::uint32_t>(header.maxTiles);
    if (!gridOk) return Fail(error, "navigation mesh data has an impossible tile grid");

    std::vector<Tile> tiles;
    auto failFreeing = [&](const std::string& message) {
        for (Tile& tile : tiles) dtFree(tile.data);
        return Fail(error, message);
    };
    std::size_t offset = sizeof header;
    for (std::uint32_t i = 0; i < header.tileCount; ++i) {
        std::uint32_t size = 0;
        if (data.size() - offset < sizeof size) {
            return failFreeing("navigation mesh data is cut short");
        }
        std::memcpy(&size, data.data() + offset, sizeof size);
        offset += sizeof size;
        if (size > data.size() - offset) return failFreeing("navigation mesh data is cut short");
        if (std::string fault = CheckTileData(data.data() + offset, size); !fault.empty()) {
            return failFreeing(fault);
        }
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
        if (!copy) return failFreeing("navigation mesh data: out of memory");
        std::memcpy(copy, data.data() + offset, size);
        tiles.push_back({copy, static_cast<int>(size)});
        offset += size;
    }
    if (offset != data.size()) {
        return failFreeing("navigation mesh data has bytes after its last tile");
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, header.orig);
    params.tileWidth = header.tileWidth;
    params.tileHeight = header.tileHeight;
    params.maxTiles = header.maxTiles;
    params.maxPolys = header.maxPolys;
    return Assemble(Grid{params}, std::move(tiles), settings, error);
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
int NavMesh::GetTileCount() const {
    return impl_->tileCount;
}
Vector3 NavMesh::GetBoundsMin() const {
    return impl_->boundsMin;
}
Vector3 NavMesh::GetBoundsMax() const {
    return impl_->boundsMax;
}

}  // namespace nw
