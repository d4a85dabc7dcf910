#pragma once
// What threatens the player where, moment by moment, recorded from a headless run: cells seen
// by guards' cones and sensors, swept by camera spots, in an awake turret's sight or inside a
// live kill zone ("deadly"), and cells taken by moving parts such as door leaves ("blocked").
// One frame of marks every kSampleFrames frames.

#include <cstdint>
#include <vector>

#include "tools/levelcheck/LevelGrid.h"

namespace nw {

class Scene;

class ThreatSchedule {
public:
    static constexpr int kSampleFrames = 5;

    explicit ThreatSchedule(const LevelGrid& grid) : grid_(&grid) {}

    // Marks the scene's threats as they are now, as the sample for frame (a multiple of
    // kSampleFrames; samples are appended in order, the first at firstFrame).
    void Record(const Scene& scene, int frame);
    // First and one past the last recorded frame.
    int GetFirstFrame() const { return firstFrame_; }
    int GetEndFrame() const {
        return firstFrame_ + static_cast<int>(samples_.size()) * kSampleFrames;
    }
    int GetSampleCount() const { return static_cast<int>(samples_.size()); }

    // Whether cell is deadly or blocked at frame; frames past the end read as the last sample,
    // frames before the first as the first.
    bool IsDeadly(int cell, int frame) const { return Get(cell, frame, kDeadly); }
    bool IsBlocked(int cell, int frame) const { return Get(cell, frame, kBlocked); }
    // Number of samples in which cell is deadly (for the sight map).
    int CountDeadly(int cell) const;

private:
    static constexpr std::uint8_t kDeadly = 1;
    static constexpr std::uint8_t kBlocked = 2;
    bool Get(int cell, int frame, std::uint8_t bit) const;
    // The grid cells whose columns and rows overlap [loX, hiX] x [loZ, hiZ], clamped.
    struct CellRange {
        int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    };
    CellRange CellsAround(float loX, float hiX, float loZ, float hiZ) const;
    // Marks the cells of the shape made of triangles (indices into points), and those within
    // the player's reach of it.
    void MarkMesh(std::vector<std::uint8_t>& marks, const std::vector<Vector3>& points,
                  const std::vector<int>& triangles, std::uint8_t bit) const;
    // Cells whose centre is inside triangle abc (in x and z).
    void MarkInterior(std::vector<std::uint8_t>& marks, const Vector3& a, const Vector3& b,
                      const Vector3& c, std::uint8_t bit) const;
    // Cells whose centre is within the player's reach of segment ab.
    void MarkReach(std::vector<std::uint8_t>& marks, const Vector3& a, const Vector3& b,
                   std::uint8_t bit) const;
    void MarkBox(std::vector<std::uint8_t>& marks, const Vector3& lo, const Vector3& hi,
                 std::uint8_t bit) const;

    const LevelGrid* grid_;
    int firstFrame_ = 0;
    std::vector<std::vector<std::uint8_t>> samples_;
};

}  // namespace nw
