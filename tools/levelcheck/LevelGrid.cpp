/*
 * Samples a navigation mesh into square cells and converts between world points and cell numbers;
 * Build must run first, as it sets the origin and size the conversions use.
 */
#include "tools/levelcheck/LevelGrid.h"

#include <cmath>
#include <optional>

#include "platform/navigation/NavMesh.h"

namespace nw {

void LevelGrid::Build(const NavMesh& mesh) {
    const Vector3 lo = mesh.GetBoundsMin(), hi = mesh.GetBoundsMax();
    // The grid gets a margin: x bounds of -3.1 to 2.0 give minX_ = -4.25 and 27 cells, ending at
    // 2.5.
    minX_ = std::floor(lo.x) - kCellSize;
    minZ_ = std::floor(lo.z) - kCellSize;
    floorY_ = lo.y;
    width_ = static_cast<int>(std::ceil((hi.x - minX_) / kCellSize)) + 2;
    depth_ = static_cast<int>(std::ceil((hi.z - minZ_) / kCellSize)) + 2;
    walkable_.assign(static_cast<std::size_t>(width_ * depth_), 0);
    for (int c = 0; c < GetCellCount(); ++c) {
        const Vector3 p = GetCenter(c);
        std::optional<Vector3> q = mesh.SamplePosition(Vector3(p.x, lo.y, p.z), 1.0f);
        // The sampled point may lie away from the centre; up to 0.0625 units off counts.
        if (q && std::abs(q->x - p.x) <= kCellSize * 0.25f &&
            std::abs(q->z - p.z) <= kCellSize * 0.25f) {
            walkable_[c] = 1;
            if (q->y < floorY_) floorY_ = q->y;
        }
    }
}

int LevelGrid::CellAt(float x, float z) const {
    // Rounds down, as a plain cast would pull -0.5 up to cell 0.
    const int cx = static_cast<int>(std::floor((x - minX_) / kCellSize));
    const int cz = static_cast<int>(std::floor((z - minZ_) / kCellSize));
    return Contains(cx, cz) ? GetCell(cx, cz) : -1;
}

Vector3 LevelGrid::GetCenter(int cell) const {
    return Vector3(minX_ + (static_cast<float>(GetX(cell)) + 0.5f) * kCellSize, floorY_,
                   minZ_ + (static_cast<float>(GetZ(cell)) + 0.5f) * kCellSize);
}

}  // namespace nw
