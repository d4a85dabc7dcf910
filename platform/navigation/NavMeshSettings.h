#pragma once
// Agent size and voxel resolution used when baking a navigation mesh.

#include <algorithm>

namespace nw {

// All lengths in world units. Bake rejects non-finite or out-of-range values.
struct NavMeshSettings {
    // Clearance kept between the mesh and walls or drop edges; >= 0.
    float agentRadius = 0.5f;
    // Free height an agent needs above the floor; at least 3 cell heights.
    float agentHeight = 2.0f;
    // Highest step an agent walks up or down; >= 0.
    float maxClimb = 0.4f;
    // Steepest walkable floor in degrees, 0 <= maxSlope < 90.
    float maxSlope = 45.0f;
    // Horizontal voxel size; > 0. Smaller is more precise and slower to bake.
    float cellSize = 0.1f;
    // Vertical voxel size; > 0. Mesh heights lie up to one cell height above the floor.
    float cellHeight = 0.05f;
    // Walkable islands smaller than this area (square units) are dropped; >= 0.
    float minRegionArea = 0.25f;
    // Monotone partitioning bakes faster but makes long thin polygons; watershed otherwise.
    bool monotoneRegions = false;
    // Side of a tile in cells, 0 or more. A floor wider or deeper than this bakes as a grid
    // of tiles this size, each baked on its own; 0 bakes every floor as one tile.
    int tileSize = 0;

    // The horizontal cell for an agent of the given radius: half the radius, so the
    // clearance is a whole number of cells, but never finer than 0.1 nor coarser than 0.5.
    static float CellSizeFor(float agentRadius) {
        return std::clamp(agentRadius * 0.5f, 0.1f, 0.5f);
    }
};

}  // namespace nw
