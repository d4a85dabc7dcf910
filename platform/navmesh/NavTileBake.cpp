/*
 * Turns the triangles over one tile's box into a block of Detour tile data. ConfigFor converts the
 * settings from world units into cells, and BakeNavTile feeds them through Recast's steps: voxels,
 * compact heightfield, erosion, regions, contours, polygons and detail mesh, then the packing by
 * Detour. The order is fixed, because the steps work on what earlier ones produced. Intermediate
 * objects are released on every return, while the packed block passes to the caller. No state is
 * kept between calls.
 */
#include "platform/navmesh/NavTileBake.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace nw {

namespace {

// Has the same value as the constant of this name in DetourNavMesh.h; change both together.
constexpr unsigned short kWalkFlag = 1;
// In world units; ConfigFor divides it by the cell size.
constexpr float kMaxOutlineError = 0.13f;

// Collects Recast's own error lines so a failed step can say why.
class BuildContext : public rcContext {
public:
    // Logging must be on for Recast to call doLog at all; the timers are not needed.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string messages;

protected:
    // Warnings and progress lines are dropped. Several errors from one bake are joined with
    // semicolons.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!messages.empty()) messages += "; ";
        messages.append(msg, static_cast<size_t>(len));
    }
};

// Recast objects come from Recast's allocator, so each type needs its matching free function
// rather than delete.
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

rcConfig ConfigFor(const NavMeshSettings& settings, const NavTileBox& box) {
    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.maxSlope;
    // Rounded against the agent: height 1.7 at cell height 0.2 is 8.5 and becomes 9 cells of
    // headroom, while a climb of 0.5 is 2.5 and becomes 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch));
    cfg.walkableRadius = NavWalkableRadiusCells(settings);
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    // Outlines stray at most this far from the voxel edge: a fixed distance rather than
    // Recast's usual 1.3 cells, so that coarser cells do not let paths cut wall corners.
    cfg.maxSimplificationError = kMaxOutlineError / cs;
    // Recast wants areas as cell counts, hence the division by the area of a cell: with 0.25
    // cells, an area of 2 becomes 2 / 0.0625 = 32 cells.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(4.0f / (cs * cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6.0f * cs;
    cfg.detailSampleMaxError = ch;
    cfg.borderSize = box.borderSize;
    // The box includes the border on both sides: a width of 84 with a border of 10 leaves a tile
    // of 64 cells.
    cfg.tileSize = box.width - 2 * box.borderSize;
    cfg.width = box.width;
    cfg.height = box.depth;
    rcVcopy(cfg.bmin, box.boundsMin);
    rcVcopy(cfg.bmax, box.boundsMax);
    return cfg;
}

}  // namespace

// Rounds up so that the clearance is not less than the radius. The small subtraction absorbs float
// noise: a quotient of 3.00002 stays 3 instead of growing to 4, while 3.2 still gives 4.
int NavWalkableRadiusCells(const NavMeshSettings& settings) {
    return static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize - 1e-4f));
}

NavTileResult BakeNavTile(const NavTileGeometry& geometry, const NavMeshSettings& settings,
                          const NavTileBox& box) {
    NavTileResult result;
    const rcConfig cfg = ConfigFor(settings, box);
    BuildContext ctx;
    // Returns a copy of result with data still null, so a failed step leaves the caller nothing to
    // free.
    auto stepFailed = [&](const char* step) {
        result.error = std::string("navigation bake failed while ") + step;
        if (!ctx.messages.empty()) result.error += ": " + ctx.messages;
        return result;
    };

    // Only the triangles over this tile's box are rasterised; in order, so that floors still
    // come before the obstacles that cut them.
    const int triangleCount = static_cast<int>(geometry.areas.size());
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(geometry.triangles.size());
    areas.reserve(geometry.areas.size());
    for (int t = 0; t < triangleCount; ++t) {
        const float* f = &geometry.footprints[t * 4];
        // Footprints hold x and z only, so index 1 is compared with the box's component 2.
        // Triangles that merely touch the box are kept, and height plays no part.
        if (f[0] > cfg.bmax[0] || f[2] < cfg.bmin[0] || f[1] > cfg.bmax[2] || f[3] < cfg.bmin[2]) {
            continue;
        }
        // The indices still point into the complete vertex array, which is why all vertices are
        // handed to the rasteriser below.
        tris.insert(tris.end(), &geometry.triangles[t * 3], &geometry.triangles[t * 3] + 3);
        areas.push_back(geometry.areas[t]);
    }
    if (areas.empty()) return result;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return stepFailed("creating the heightfield");
    }
    if (!rcRasterizeTriangles(
            &ctx, geometry.vertices.data(), static_cast<int>(geometry.vertices.size() / 3),
            tris.data(), areas.data(), static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
        return stepFailed("rasterising triangles");
    }
    // This filter makes low obstacles walkable again, while the next two take walkable spans away.
    // Run after them, it could bring back spans they had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return stepFailed("building the compact heightfield");
    }
    // The compact form no longer needs the voxel spans, so their memory is released before the
    // remaining steps.
    solid.reset();
    // Pulls walkable ground back from walls and drops, so that queries can treat the agent as a
    // point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return stepFailed("eroding by the agent radius");
    }
    // The watershed regions are grown from the distance field, which must be built first; the
    // monotone ones do without it.
    if (settings.monotoneRegions) {
        if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                    cfg.mergeRegionArea)) {
            return stepFailed("building monotone regions");
        }
    } else {
        if (!rcBuildDistanceField(&ctx, *chf)) return stepFailed("building the distance field");
        if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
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
    // Triangles can be present and still leave no polygon, for example when erosion removes a
    // narrow strip. That is an empty tile, not an error.
    if (pmesh->npolys == 0) return result;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return stepFailed("building the detail mesh");
    }

    // Detour's filter accepts polygons by their flags, so one left at 0 cannot be entered by a
    // query. This has to happen before the flags are packed.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    // Detour copies these arrays into its own block, so the Recast meshes need to live only until
    // dtCreateNavMeshData returns.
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
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    params.tileX = box.tileX;
    params.tileY = box.tileY;
    params.tileLayer = 0;
    // The poly mesh's box is the tile's without its border.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Polygon vertices are stored as whole cells from bmin, and Detour scales them by these sizes:
    // cell 10 along x at 0.25 lies 2.5 from bmin.
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    if (!dtCreateNavMeshData(&params, &result.data, &result.size)) {
        result.data = nullptr;
        result.error = "navigation bake failed while packing the mesh (" +
                       std::to_string(pmesh->nverts) + " vertices, " +
                       std::to_string(pmesh->npolys) +
                       " polygons; at most 65534 vertices fit one tile; set a tileSize)";
    }
    return result;
}

}  // namespace nw
