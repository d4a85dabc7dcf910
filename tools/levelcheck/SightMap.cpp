/*
 * Paints a level from above into a buffer of float colours and writes it out as a PNG. The picture
 * is built in layers, each blended over the last, so the order of the calls decides what stays
 * visible: floor and threat shading, then walls and doors, then areas and outlines, and last the
 * route and the spawn. Canvas converts between world x and z and pixels, taking its origin and
 * size from the grid, and drops writes outside the picture.
 */
#include "tools/levelcheck/SightMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gfx/PngFile.h"
#include "tools/levelcheck/LevelGrid.h"
#include "tools/levelcheck/LevelMarks.h"
#include "tools/levelcheck/ThreatSchedule.h"

namespace nw {

namespace {

// Sets the scale: a grid 20 units wide gives 320 columns. Outline widths and dot radii are given
// in pixels, so they do not grow with it.
constexpr int kPixelsPerUnit = 16;

// Channels run from 0 to 1 and become bytes in ToRgba.
struct Rgb {
    float r, g, b;
};

// Holds a reference to the grid for its conversions, so the grid must outlive the canvas. Pixels
// start dark grey, which remains wherever nothing is painted.
class Canvas {
public:
    Canvas(const LevelGrid& grid)
        : grid_(grid),
          width_(
              static_cast<int>(std::ceil(grid.GetWidth() * LevelGrid::kCellSize * kPixelsPerUnit))),
          height_(
              static_cast<int>(std::ceil(grid.GetDepth() * LevelGrid::kCellSize * kPixelsPerUnit))),
          pixels_(static_cast<std::size_t>(width_ * height_), Rgb{0.13f, 0.13f, 0.13f}) {}

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // World x and z of the centre of pixel (px, py); row 0 is the north edge.
    float X(int px) const { return grid_.GetMinX() + (px + 0.5f) / kPixelsPerUnit; }
    // Rows count downward while z grows northward, hence the flip. With height_ 320 and a minimum
    // z of 0, row 319 has its centre at 0.5 / 16 = 0.03 and row 0 at 319.5 / 16 = 19.97.
    float Z(int py) const { return grid_.GetMinZ() + (height_ - py - 0.5f) / kPixelsPerUnit; }
    // Rounds down rather than toward zero, so a point just west of the grid gives column -1, which
    // Blend drops, instead of landing in column 0.
    int Px(float x) const {
        return static_cast<int>(std::floor((x - grid_.GetMinX()) * kPixelsPerUnit));
    }
    int Py(float z) const {
        return height_ - 1 - static_cast<int>(std::floor((z - grid_.GetMinZ()) * kPixelsPerUnit));
    }

    // The bounds test lets shapes run past the picture's edge without care from their callers. An
    // alpha of 1 replaces the colour, 0.5 goes halfway to it.
    void Blend(int px, int py, Rgb c, float alpha) {
        if (px < 0 || py < 0 || px >= width_ || py >= height_) return;
        Rgb& p = pixels_[py * width_ + px];
        p.r += (c.r - p.r) * alpha;
        p.g += (c.g - p.g) * alpha;
        p.b += (c.b - p.b) * alpha;
    }

    // The largest z is the smallest row, so rows run from max.z down to min.z. Clamping both
    // ranges keeps a box far larger than the picture from looping over pixels that do not exist.
    void FillBox(const MarkBox& box, Rgb c, float alpha) {
        for (int py = std::max(0, Py(box.max.z)); py <= std::min(height_ - 1, Py(box.min.z));
             ++py) {
            for (int px = std::max(0, Px(box.min.x)); px <= std::min(width_ - 1, Px(box.max.x));
                 ++px) {
                Blend(px, py, c, alpha);
            }
        }
    }

    // Thickness grows inward from the box's edges, so the frame never covers ground outside the
    // box.
    void OutlineBox(const MarkBox& box, Rgb c, int thickness = 2) {
        const int x0 = Px(box.min.x), x1 = Px(box.max.x), y0 = Py(box.max.z), y1 = Py(box.min.z);
        for (int t = 0; t < thickness; ++t) {
            for (int px = x0; px <= x1; ++px) {
                Blend(px, y0 + t, c, 1.0f);
                Blend(px, y1 - t, c, 1.0f);
            }
            for (int py = y0; py <= y1; ++py) {
                Blend(x0 + t, py, c, 1.0f);
                Blend(x1 - t, py, c, 1.0f);
            }
        }
    }

    void Dot(float x, float z, int radius, Rgb c) {
        const int cx = Px(x), cy = Py(z);
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (dx * dx + dy * dy <= radius * radius) Blend(cx + dx, cy + dy, c, 1.0f);
            }
        }
    }

    // Takes at least as many steps as the longer side has pixels, so no gaps open up: ends 40
    // columns and 10 rows apart give len 41. The added 1 also avoids dividing by zero when both
    // ends share a pixel. Each step stamps a 3 by 3 square.
    void Line(const Vector3& a, const Vector3& b, Rgb c) {
        const float len = std::max(std::abs(Px(b.x) - Px(a.x)), std::abs(Py(b.z) - Py(a.z))) + 1.0f;
        for (int i = 0; i <= static_cast<int>(len); ++i) {
            const float t = static_cast<float>(i) / len;
            const float x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) Blend(Px(x) + dx, Py(z) + dy, c, 1.0f);
            }
        }
    }

    // Adding 0.5 rounds to the nearest byte: 0.58 * 255 = 147.9 becomes 148, where plain
    // truncation would give 147. Rows come out north first and fully opaque.
    std::vector<std::uint8_t> ToRgba() const {
        std::vector<std::uint8_t> out;
        out.reserve(pixels_.size() * 4);
        auto byte = [](float v) {
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        for (const Rgb& p : pixels_) {
            out.push_back(byte(p.r));
            out.push_back(byte(p.g));
            out.push_back(byte(p.b));
            out.push_back(255);
        }
        return out;
    }

private:
    const LevelGrid& grid_;
    int width_, height_;
    std::vector<Rgb> pixels_;
};

}  // namespace

bool WriteSightMap(const std::string& path, const LevelGrid& grid, const ThreatSchedule& threats,
                   const LevelMarks& marks, const std::vector<Vector3>& route, std::string& error) {
    Canvas canvas(grid);
    // At least 1, so that a schedule with no samples gives shares of 0 instead of a division by
    // zero.
    const float samples = static_cast<float>(std::max(1, threats.GetSampleCount()));
    // Threats are drawn on the floor and the strip along its walls, not beyond the walls.
    std::vector<std::uint8_t> nearFloor(static_cast<std::size_t>(grid.GetCellCount()), 0);
    for (int c = 0; c < grid.GetCellCount(); ++c) {
        if (!grid.IsWalkable(c)) continue;
        // Marks the 5 by 5 block around each walkable cell, which brings in the near side of
        // walls. Cells farther out are skipped below and keep the background colour.
        for (int dz = -2; dz <= 2; ++dz) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = grid.GetX(c) + dx, z = grid.GetZ(c) + dz;
                if (grid.Contains(x, z)) nearFloor[grid.GetCell(x, z)] = 1;
            }
        }
    }
    // Each cell's share of deadly samples, counted once rather than for every pixel over it.
    std::vector<float> deadly(static_cast<std::size_t>(grid.GetCellCount()), 0.0f);
    for (int c = 0; c < grid.GetCellCount(); ++c) {
        if (nearFloor[c]) deadly[c] = static_cast<float>(threats.CountDeadly(c)) / samples;
    }
    for (int py = 0; py < canvas.GetHeight(); ++py) {
        for (int px = 0; px < canvas.GetWidth(); ++px) {
            const int cell = grid.CellAt(canvas.X(px), canvas.Z(py));
            if (cell < 0 || !nearFloor[cell]) continue;
            const bool walkable = grid.IsWalkable(cell);
            canvas.Blend(px, py, walkable ? Rgb{0.85f, 0.85f, 0.83f} : Rgb{0.58f, 0.58f, 0.58f},
                         1.0f);
            const float share = deadly[cell];
            // The base of 0.18 keeps even a single deadly sample visible. A cell deadly half the
            // time gets 0.18 + 0.36 = 0.54, and one deadly throughout gets 0.90, so some floor
            // colour still shows.
            if (share > 0) canvas.Blend(px, py, Rgb{0.9f, 0.08f, 0.05f}, 0.18f + 0.72f * share);
        }
    }
    // Walls and doors are opaque and hide the shading under them; the areas after them are
    // translucent, so threats inside stay readable.
    for (const MarkBox& wall : marks.walls) canvas.FillBox(wall, Rgb{0.22f, 0.22f, 0.25f}, 1.0f);
    for (const MarkBox& door : marks.doors) canvas.FillBox(door, Rgb{0.55f, 0.35f, 0.15f}, 1.0f);
    if (marks.hasWinArea) {
        canvas.FillBox(marks.winArea, Rgb{0.1f, 0.75f, 0.25f}, 0.45f);
        canvas.OutlineBox(marks.winArea, Rgb{0.05f, 0.55f, 0.15f});
    }
    for (const MarkBox& plate : marks.plates) {
        canvas.FillBox(plate, Rgb{1.0f, 0.85f, 0.1f}, 0.35f);
        canvas.OutlineBox(plate, Rgb{0.85f, 0.65f, 0.0f});
    }
    for (const MarkBox& zone : marks.killZones) canvas.OutlineBox(zone, Rgb{0.6f, 0.1f, 0.75f});
    for (const MarkBox& range : marks.devices) canvas.OutlineBox(range, Rgb{0.0f, 0.7f, 0.8f});
    for (const Vector3& d : marks.devicePositions) canvas.Dot(d.x, d.z, 5, Rgb{0.0f, 0.55f, 0.65f});
    // Starting at 1 means an empty route or a single point draws no line.
    for (std::size_t i = 1; i < route.size(); ++i) {
        canvas.Line(route[i - 1], route[i], Rgb{0.1f, 0.3f, 1.0f});
    }
    // Comes after the route, whose colour it shares, so the dot is not cut by other lines.
    canvas.Dot(marks.spawn.x, marks.spawn.z, 6, Rgb{0.1f, 0.3f, 1.0f});
    return WritePng(path, canvas.GetWidth(), canvas.GetHeight(), canvas.ToRgba(), error);
}

}  // namespace nw
