#pragma once
// Plans the player's walk through space and time on a level grid: from a cell at a frame to
// any goal cell, never in a deadly or blocked cell of the threat schedule (with a margin in
// time), walking at the player's full speed or standing still. A* over (cell, frame) with the
// static walking distance to the goals as its estimate.

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/levelcheck/LevelGrid.h"
#include "tools/levelcheck/ThreatSchedule.h"

namespace nw {

struct RoutePoint {
    Vector3 position;
    int frame = 0;  // frames since the level's start
};

struct RouteRequest {
    int startCell = -1;
    int startFrame = 0;
    std::vector<std::uint8_t> goal;   // per cell: 1 where the walk may end
    std::vector<std::uint8_t> avoid;  // per cell: 1 where it must not pass (plates not aimed at)
    int holdFrames = 0;               // the goal cell must stay safe this long after arrival
    int lastFrame = 0;                // no plan may reach past this frame
};

class RoutePlanner {
public:
    // Frames per move between neighbouring cells, a little slower than the player's full
    // speed (6 units a second) so that the walk keeps up with its plan.
    static constexpr int kStraightFrames = 3;
    static constexpr int kDiagonalFrames = 4;
    static constexpr int kWaitFrames = 3;
    // A cell must be clear this many frames before and after the player is in it.
    static constexpr int kMarginFrames = 12;

    // Reads threats once, widened by the margin, so that each check is a lookup or two.
    RoutePlanner(const LevelGrid& grid, const ThreatSchedule& threats);

    // The earliest safe walk, as the cell centres with the frame each is reached (waits show
    // as repeated positions); nullopt when none ends by lastFrame.
    std::optional<std::vector<RoutePoint>> Plan(const RouteRequest& request) const;
    // Static walking frames from every cell to the nearest goal cell (-1: unreachable).
    std::vector<int> DistanceToGoal(const RouteRequest& request) const;
    // Whether cell is clear of threats over frames [from, to] (with the margin).
    bool IsClear(int cell, int from, int to) const;

private:
    int SampleOf(int frame) const;

    const LevelGrid& grid_;
    const ThreatSchedule& threats_;
    // Per recorded sample, per cell: 1 when deadly or blocked within the margin of it.
    std::vector<std::vector<std::uint8_t>> unsafe_;
};

}  // namespace nw
