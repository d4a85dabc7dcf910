#pragma once
// A top-down grid over a level's floor: which cells the player can stand in (on the
// navigation mesh with every door open) and, per moment of a recorded run, which cells are
// seen or deadly and which are blocked by moving parts. The solver plans on it and the sight
// map draws it.

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace nw {

class NavMesh;

class LevelGrid {
public:
    // A quarter unit: fine enough to find the narrow strips past a cone that the player (0.8
    // across) fits through, coarse enough to plan fast.
    static constexpr float kCellSize = 0.25f;

    // A grid over the mesh's bounds; a cell is walkable when the mesh has a point within a
    // quarter cell of its centre (in x and z).
    void Build(const NavMesh& mesh);

    int GetWidth() const { return width_; }
    int GetDepth() const { return depth_; }
    int GetCellCount() const { return width_ * depth_; }
    float GetFloorY() const { return floorY_; }
    bool IsWalkable(int cell) const { return walkable_[cell] != 0; }
    // Cell of a world point, or -1 outside the grid.
    int CellAt(float x, float z) const;
    // World centre of a cell (at floor height).
    Vector3 GetCenter(int cell) const;
    int GetX(int cell) const { return cell % width_; }
    int GetZ(int cell) const { return cell / width_; }
    int GetCell(int x, int z) const { return z * width_ + x; }
    bool Contains(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < depth_; }
    float GetMinX() const { return minX_; }
    float GetMinZ() const { return minZ_; }

private:
    float minX_ = 0, minZ_ = 0, floorY_ = 0;
    int width_ = 0, depth_ = 0;
    std::vector<std::uint8_t> walkable_;
};

}  // namespace nw
