/*
 * Turns a triangle soup into a Detour navigation mesh with a query ready to use. Bake checks the
 * settings and input, sorts the triangles into Recast arrays, lays a grid over the walkable bounds
 * and bakes it as one tile or many; Assemble then adds the finished tiles to a dtNavMesh. Tile
 * buffers belong to Bake until it hands them to Assemble, and to the mesh once they are added, so
 * each error exit has to free those not yet passed on. Failures at every stage end in Fail with a
 * text for the caller's error string.
 */
#include "platform/navmesh/DetourNavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/navmesh/NavTileBake.h"

namespace nw {

using namespace navmesh_detail;

// Returns the message for the first rule that s breaks, or an empty string when all hold. The
// single-value checks run first, so the later division by cellHeight has a finite, positive
// divisor.
std::string navmesh_detail::CheckSettings(const NavMeshSettings& s) {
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
        // Finiteness is tested on its own because infinity would pass both comparisons.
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
    // The height is rounded up to whole cells before the test. With cellHeight 0.05, an
    // agentHeight of 0.11 gives ceil(2.2) = 3 and passes, while 0.1 gives 2 and is refused.
    if (std::ceil(s.agentHeight / s.cellHeight) < 3.0f) {
        return "navigation settings: agentHeight " + FormatNumber(s.agentHeight) +
               " must be at least 3 cell heights (cellHeight " + FormatNumber(s.cellHeight) + ")";
    }
    return {};
}

namespace {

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
    // Bake indexes the vertices without bounds checks, so every index has to be proved in range
    // here. i / 3 turns the index position into a triangle number: position 7 belongs to triangle
    // 2.
    for (size_t i = 0; i < input.indices.size(); ++i) {
        int index = input.indices[i];
        if (index < 0 || index >= vertexCount) {
            return "navigation input: triangle " + std::to_string(i / 3) + " refers to vertex " +
                   std::to_string(index) + ", but there are " + std::to_string(vertexCount) +
                   " vertices";
        }
    }
    // One flag per triangle is required because Bake reads surfaces[t] for each triangle t.
    if (input.surfaces.size() != input.indices.size() / 3) {
        return "navigation input: " + std::to_string(input.surfaces.size()) +
               " surface flags for " + std::to_string(input.indices.size() / 3) + " triangles";
    }
    return {};
}

// True when the triangle faces up no steeper than maxSlope degrees.
bool IsWalkableFace(const Vector3& a, const Vector3& b, const Vector3& c, float maxSlope) {
    // The winding decides which way the face looks: a floor wound the other way has a negative n.y
    // and is not walkable, however flat it is. After division by the length, n.y is the cosine of
    // the slope, so a 30 degree ramp gives about 0.87 and passes the 0.71 limit of a 45 degree
    // maxSlope.
    Vector3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    // Triangles with almost no area have no usable normal; leaving here also avoids dividing by
    // zero.
    if (!(length > 1e-12f)) return false;
    return n.y / length > std::cos(glm::radians(maxSlope));
}

}  // namespace

DetourNavMesh::DetourNavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DetourNavMesh::~DetourNavMesh() = default;

std::unique_ptr<NavMeshBackend> DetourNavMesh::Bake(const NavMeshBuildInput& input,
                                                    const NavMeshSettings& settings,
                                                    std::string* error) {
    // Settings come first because the grid arithmetic below divides by the cell sizes and relies
    // on maxSlope being below 90 degrees.
    if (std::string fault = CheckSettings(settings); !fault.empty()) return Fail(error, fault);
    if (std::string fault = CheckInput(input); !fault.empty()) return Fail(error, fault);

    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;

    // Walkable triangles go first. A new span that overlaps an existing one keeps its own
    // area if it reaches higher by more than the climb, else the merged span is walkable if
    // either was. Obstacles added last therefore block wherever they rise above the floor; a
    // floor added after an obstacle would make the obstacle's top walkable.
    NavTileGeometry geometry;
    // All vertices are copied in their original order, so the input's indices can be reused
    // unchanged for the Recast triangles.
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
            // A triangle marked walkable but too steep keeps this null area. It still goes into
            // the geometry and can block agents, but it does not count as floor or widen the
            // walkable bounds that size the grid.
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
            // Four floats per triangle, its extent in x and z. The arrays run in parallel:
            // areas[n], triangles[3n] and footprints[4n] start the data of the same triangle, in
            // the sorted order rather than the input's.
            geometry.footprints.insert(geometry.footprints.end(), {lo.x, lo.z, hi.x, hi.z});
        }
    }
    if (walkableCount == 0) {
        // Tells two causes apart for the message: nothing was marked walkable, or the marked
        // triangles are all too steep, facing down or degenerate.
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
    // One spare cell surrounds the floors on each side. For floors up to y = 3, an agentHeight of
    // 2 and cellHeight 0.05, the top lies at 3 + 2 + 0.1 = 5.1.
    float bmax[3] = {walkMax.x + cs, walkMax.y + settings.agentHeight + 2.0f * ch, walkMax.z + cs};
    int width = 0, depth = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &depth);
    const int tileSize = settings.tileSize;
    // A floor that fits in one tile is baked untiled even when a tileSize is set, and then needs
    // no border.
    const bool tiled = tileSize > 0 && (width > tileSize || depth > tileSize);
    // Rounds up so that a partly filled last tile is counted: 130 cells with a tileSize of 64 give
    // (130 + 63) / 64 = 3 tiles.
    const int tilesX = tiled ? (width + tileSize - 1) / tileSize : 1;
    const int tilesY = tiled ? (depth + tileSize - 1) / tileSize : 1;
    // The cell count is multiplied in 64 bits, since two int sides can overflow an int: 50000 x
    // 50000 is 2.5 billion. Tiled grids are limited by total cells and tile count, a single tile
    // by its sides as well as its cells.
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
    // Recast stores span heights in a fixed number of bits, so a taller grid cannot be
    // represented. The tested height includes the headroom added to bmax, while the message gives
    // only the range of the floors.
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
    // Room for every square of the grid, although squares without floor add no tile.
    params.maxTiles = tilesX * tilesY;
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            NavTileBox box;
            box.tileX = tx;
            box.tileY = ty;
            box.borderSize = border;
            box.width = tiled ? tileSize + 2 * border : width;
            box.depth = tiled ? tileSize + 2 * border : depth;
            rcVcopy(box.boundsMin, bmin);
            rcVcopy(box.boundsMax, bmax);
            if (tiled) {
                // Each box is its tile widened by the border on all four sides; y keeps the full
                // height. With tileSize 64, border 8 and cellSize 0.1, tile 1 runs from bmin + 5.6
                // to bmin + 13.6, which is the 80 cells set as its width. The edges of
                // neighbouring tiles agree because both are computed from bmin in whole cells.
                box.boundsMin[0] = bmin[0] + (static_cast<float>(tx * tileSize - border)) * cs;
                box.boundsMin[2] = bmin[2] + (static_cast<float>(ty * tileSize - border)) * cs;
                box.boundsMax[0] =
                    bmin[0] + (static_cast<float>((tx + 1) * tileSize + border)) * cs;
                box.boundsMax[2] =
                    bmin[2] + (static_cast<float>((ty + 1) * tileSize + border)) * cs;
            }
            NavTileResult baked = BakeNavTile(geometry, settings, box);
            if (!baked.error.empty()) {
                // The tiles baked so far have no other owner yet, so they are released before
                // giving up.
                for (Tile& tile : tiles) dtFree(tile.data);
                return Fail(error, baked.error);
            }
            // No data and no error means the square holds nothing to walk on. It is left out, and
            // the bake fails only if no square yields a tile.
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
        // A 32-bit Detour polygon reference holds a salt, a tile index and a polygon index. Tile
        // and polygon share 22 bits here, leaving 10 for the salt, so more tiles mean fewer
        // polygons in each: 6 tile bits leave 16, or 65536 polygons per tile.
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

// Takes over the tile buffers, whether it succeeds or fails; the caller must not free them
// afterwards. The grid parameters have to match the tiles, since Detour places each one by the
// coordinates in its header.
std::unique_ptr<NavMeshBackend> DetourNavMesh::Assemble(const Grid& grid, std::vector<Tile> tiles,
                                                        const NavMeshSettings& settings,
                                                        std::string* error) {
    const dtNavMeshParams& params = grid.params;
    // Tiles not yet handed to Detour are freed here whatever happens.
    std::size_t added = 0;
    // added is the number of tiles the mesh already owns. Freeing starts there, because an earlier
    // buffer would otherwise be freed a second time along with the mesh.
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
    // Starts inverted, so the first tile's bounds replace both corners.
    impl->boundsMin = Vector3(FLT_MAX);
    impl->boundsMax = Vector3(-FLT_MAX);
    for (; added < tiles.size(); ++added) {
        const auto* header = reinterpret_cast<const dtMeshHeader*>(tiles[added].data);
        // A polygon index beyond this limit would not fit the bits reserved for it in a polygon
        // reference.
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
            // added still stands at the refused tile, which Detour does not take over, so that
            // buffer is freed together with the ones after it.
            freeRest();
            return Fail(error, "navigation mesh data: Detour refused tile " +
                                   std::to_string(added) + " (overlapping or out of range)");
        }
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxQueryNodes))) {
        // No freeRest from here on: the loop has finished, so the mesh owns every tile and
        // releases them when impl goes.
        return Fail(error, "navigation bake failed while creating the Detour query");
    }
    // Detour lets a query cross a polygon only if it has an included flag and no excluded one, so
    // polygons without kWalkFlag are ignored.
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    // Four agent radii, but at least 2 units: a radius of 0.2 gives 2 and a radius of 1 gives 4.
    // The vertical extent is the agent's height.
    float horizontal = std::max(2.0f, 4.0f * settings.agentRadius);
    impl->extents = Vector3(horizontal, settings.agentHeight, horizontal);
    // Also catches an empty tile list, whose bounds would still be the inverted starting values.
    if (impl->polygonCount < 1) return Fail(error, "navigation mesh data holds no polygon");
    return std::unique_ptr<NavMeshBackend>(new DetourNavMesh(std::move(impl)));
}

}  // namespace nw
