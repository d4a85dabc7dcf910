#pragma once
// Internal: bakes one tile of a navigation mesh with Recast and packs it as Detour tile data.

#include <string>
#include <vector>

#include "platform/navigation/NavMeshSettings.h"

namespace nw {

// The triangles every tile is baked from, in Recast's layout.
struct NavTileGeometry {
    // x, y, z per vertex.
    std::vector<float> vertices;
    // Three vertex indices per triangle; walkable triangles come before obstacles.
    std::vector<int> triangles;
    // Recast area per triangle.
    std::vector<unsigned char> areas;
    // min x, min z, max x, max z per triangle, so a tile rasterises only what overlaps it.
    std::vector<float> footprints;
};

// One tile of the grid: its place in the tile grid and the box it bakes, border included.
struct NavTileBox {
    int tileX = 0;
    int tileY = 0;
    float boundsMin[3] = {0, 0, 0};
    float boundsMax[3] = {0, 0, 0};
    // Cells across and deep, border included.
    int width = 0;
    int depth = 0;
    // Cells baked around the tile so that its edges see their neighbours' walls; 0 when
    // the tile is the whole mesh.
    int borderSize = 0;
};

// Detour tile data for one tile: data is allocated with dtAlloc and owned by the caller;
// nullptr (and no error) when the tile holds no walkable polygon.
struct NavTileResult {
    unsigned char* data = nullptr;
    int size = 0;
    std::string error;
};

// The clearance of settings.agentRadius in whole cells.
int NavWalkableRadiusCells(const NavMeshSettings& settings);

// Bakes the tile's box of geometry with checked settings.
NavTileResult BakeNavTile(const NavTileGeometry& geometry, const NavMeshSettings& settings,
                          const NavTileBox& box);

}  // namespace nw
