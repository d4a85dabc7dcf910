/*
 * Finds the earliest walk that stays clear of recorded threats, by searching over cells and time.
 * The constructor folds the threat schedule into one table of unsafe cells per sample, and IsClear
 * answers from that table. Plan first has DistanceToGoal work outward from the goals, ignoring
 * threats; the result serves both as the search's estimate and as its filter for cells that cannot
 * lead to a goal. The search then steps forward from the start and rebuilds the route from parent
 * links.
 */
#include "tools/levelcheck/RoutePlanner.h"

#include <algorithm>
#include <queue>
#include <tuple>

namespace nw {

namespace {

// A step on the grid and the frames it takes; the entry with no offset is standing still.
// Diagonals cost 4 against 3, close to the true ratio of 1.41.
struct Move {
    int dx, dz, frames;
};
constexpr Move kMoves[] = {
    {1, 0, RoutePlanner::kStraightFrames},  {-1, 0, RoutePlanner::kStraightFrames},
    {0, 1, RoutePlanner::kStraightFrames},  {0, -1, RoutePlanner::kStraightFrames},
    {1, 1, RoutePlanner::kDiagonalFrames},  {1, -1, RoutePlanner::kDiagonalFrames},
    {-1, 1, RoutePlanner::kDiagonalFrames}, {-1, -1, RoutePlanner::kDiagonalFrames},
    {0, 0, RoutePlanner::kWaitFrames}};

// Searches stop after this many expansions; a level needing more is left unproven.
constexpr std::size_t kMaxExpansions = 2'000'000;

}  // namespace

RoutePlanner::RoutePlanner(const LevelGrid& grid, const ThreatSchedule& threats)
    : grid_(grid), threats_(threats) {
    const int samples = threats.GetSampleCount();
    const int cells = grid.GetCellCount();
    const int step = ThreatSchedule::kSampleFrames;
    // Rounds up so that the margin is never cut short: if samples were 5 frames apart, 12 frames
    // would become 3 samples.
    const int reach = (kMarginFrames + step - 1) / step;
    std::vector<std::vector<std::uint8_t>> raw(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const int frame = threats.GetFirstFrame() + i * step;
        raw[i].resize(static_cast<std::size_t>(cells));
        for (int c = 0; c < cells; ++c) {
            raw[i][c] = threats.IsDeadly(c, frame) || threats.IsBlocked(c, frame);
        }
    }
    unsafe_.resize(static_cast<std::size_t>(samples));
    // The widened result goes into its own table, since widening raw in place would spread marks
    // already spread.
    for (int i = 0; i < samples; ++i) {
        unsafe_[i].assign(static_cast<std::size_t>(cells), 0);
        for (int j = std::max(0, i - reach); j <= std::min(samples - 1, i + reach); ++j) {
            for (int c = 0; c < cells; ++c) unsafe_[i][c] |= raw[j][c];
        }
    }
}

// A frame between two samples uses the earlier one, and frames outside the recording use its first
// or last sample. Needs at least one sample, which IsClear checks first.
int RoutePlanner::SampleOf(int frame) const {
    const int i = (frame - threats_.GetFirstFrame()) / ThreatSchedule::kSampleFrames;
    return std::clamp(i, 0, static_cast<int>(unsafe_.size()) - 1);
}

bool RoutePlanner::IsClear(int cell, int from, int to) const {
    if (unsafe_.empty()) return true;
    for (int i = SampleOf(from), last = SampleOf(to); i <= last; ++i) {
        if (unsafe_[i][cell]) return false;
    }
    return true;
}

// Dijkstra from all goals at once. Running it backward is valid because each move costs the same
// in both directions. A goal cell counts even if avoid marks it; other avoided cells stay at -1.
std::vector<int> RoutePlanner::DistanceToGoal(const RouteRequest& request) const {
    const int n = grid_.GetCellCount();
    std::vector<int> dist(static_cast<std::size_t>(n), -1);
    using Entry = std::pair<int, int>;  // frames, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    for (int c = 0; c < n; ++c) {
        if (request.goal[c] && grid_.IsWalkable(c)) {
            dist[c] = 0;
            open.push({0, c});
        }
    }
    while (!open.empty()) {
        auto [d, c] = open.top();
        open.pop();
        // A cell is pushed again when a shorter way is found, so its older, longer entries are
        // skipped here.
        if (d != dist[c]) continue;
        const int x = grid_.GetX(c), z = grid_.GetZ(c);
        for (const Move& m : kMoves) {
            if (m.dx == 0 && m.dz == 0) continue;
            const int nx = x + m.dx, nz = z + m.dz;
            if (!grid_.Contains(nx, nz)) continue;
            const int nc = grid_.GetCell(nx, nz);
            if (!grid_.IsWalkable(nc) || request.avoid[nc]) continue;
            // A diagonal needs both cells beside it walkable, so the walk does not cut a wall's
            // corner.
            if (m.dx && m.dz &&
                (!grid_.IsWalkable(grid_.GetCell(nx, z)) ||
                 !grid_.IsWalkable(grid_.GetCell(x, nz)))) {
                continue;
            }
            if (dist[nc] < 0 || d + m.frames < dist[nc]) {
                dist[nc] = d + m.frames;
                open.push({dist[nc], nc});
            }
        }
    }
    return dist;
}

std::optional<std::vector<RoutePoint>> RoutePlanner::Plan(const RouteRequest& request) const {
    if (request.startCell < 0) return std::nullopt;
    const std::vector<int> h = DistanceToGoal(request);
    if (h[request.startCell] < 0) return std::nullopt;
    const int span = request.lastFrame - request.startFrame + 1;
    if (span <= 0) return std::nullopt;

    // Arrivals at a cell within kWaitFrames of each other count as one.
    const int buckets = span / kWaitFrames + 1;
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(grid_.GetCellCount()) * buckets, 0);
    // Claims a cell's time bucket and returns false if it is taken. Arrivals at frames 3 and 5
    // share one bucket, while 6 opens the next. This also bounds the number of nodes.
    auto mark = [&](int cell, int frame) {
        std::uint8_t& s = seen[static_cast<std::size_t>(cell) * buckets +
                               (frame - request.startFrame) / kWaitFrames];
        if (s) return false;
        s = 1;
        return true;
    };
    struct Node {
        int cell, frame, parent;
    };
    std::vector<Node> nodes;
    using Entry = std::tuple<int, int, int>;  // estimate, frame, node index
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    nodes.push_back({request.startCell, request.startFrame, -1});
    mark(request.startCell, request.startFrame);
    // The estimate is the frame so far plus the walking time without threats, so it never exceeds
    // the real arrival frame.
    open.push({request.startFrame + h[request.startCell], request.startFrame, 0});
    std::size_t expansions = 0;
    while (!open.empty() && expansions++ < kMaxExpansions) {
        const int index = std::get<2>(open.top());
        open.pop();
        // A copy, because the push_back below may move the vector's storage.
        const Node node = nodes[index];
        // A goal that does not stay clear long enough is expanded like any other cell, so the walk
        // can wait there or come back later.
        if (request.goal[node.cell] &&
            IsClear(node.cell, node.frame, node.frame + request.holdFrames)) {
            std::vector<RoutePoint> route;
            for (int i = index; i >= 0; i = nodes[i].parent) {
                route.push_back({grid_.GetCenter(nodes[i].cell), nodes[i].frame});
            }
            std::reverse(route.begin(), route.end());
            return route;
        }
        const int x = grid_.GetX(node.cell), z = grid_.GetZ(node.cell);
        for (const Move& m : kMoves) {
            const int nx = x + m.dx, nz = z + m.dz;
            const int nf = node.frame + m.frames;
            if (nf > request.lastFrame || !grid_.Contains(nx, nz)) continue;
            const int nc = grid_.GetCell(nx, nz);
            // Rules out walls, avoided cells and cells cut off from the goals in one test.
            if (h[nc] < 0) continue;
            if (m.dx && m.dz &&
                (!grid_.IsWalkable(grid_.GetCell(nx, z)) ||
                 !grid_.IsWalkable(grid_.GetCell(x, nz)))) {
                continue;
            }
            // The threat check comes first, so that a refused move does not claim the bucket from
            // a later arrival that is clear.
            if (!IsClear(nc, node.frame, nf) || !mark(nc, nf)) continue;
            nodes.push_back({nc, nf, index});
            open.push({nf + h[nc], nf, static_cast<int>(nodes.size()) - 1});
        }
    }
    return std::nullopt;
}

}  // namespace nw
