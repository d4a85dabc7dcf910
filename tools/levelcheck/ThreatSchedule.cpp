/*
 * Samples a running scene into one byte per grid cell, with one bit for deadly threats and one for
 * cells blocked by moving parts, and later tells what held at a given frame. Each call to Record
 * appends a sample; calls must come kSampleFrames apart, because Get works out the sample from the
 * frame number alone. Record turns live threats into triangles, which are marked as an interior
 * plus an outline widened by the player's reach. Marking works in x and z, so height plays no
 * part.
 */
#include "tools/levelcheck/ThreatSchedule.h"

#include <algorithm>
#include <cmath>

#include "game/guards/Enemy.h"
#include "game/guards/Turret.h"
#include "game/guards/ZFieldOfView.h"
#include "game/hacking/FootageCamera.h"
#include "game/hacking/HackableKillerTrigger.h"
#include "game/triggers/CustomTrigger.h"
#include "platform/animation/StateMotion.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace nw {

namespace {

// The player's capsule reaches 0.4 from its centre, and the walk strays up to about 0.15 from
// its plan: a threat that close to a cell's centre counts.
constexpr float kPlayerReach = 0.55f;

// Null counts as not live, so unset references can be passed in directly.
bool IsLive(const Component* c) {
    return c && c->IsEnabled() && c->GetEntity().IsActiveInHierarchy() && !c->IsDestroying();
}

// Twice the signed area of the triangle the two vectors span; the sign tells on which side of the
// first the second lies.
float Cross(float ax, float az, float bx, float bz) {
    return ax * bz - az * bx;
}

// Distance in x and z from p to segment a-b.
float SegmentDistance(float px, float pz, const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    // Position of the nearest point along the line, 0 at a and 1 at b, then clamped to the
    // segment. From (0, 0) to (4, 0), the point (6, 0) gives 1.5, clamped to 1, and a distance of
    // 2. When a and b coincide, t is 0 and the result is the distance to that point.
    float t = len2 > 0 ? ((px - a.x) * dx + (pz - a.z) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - px, ez = a.z + t * dz - pz;
    return std::sqrt(ex * ex + ez * ez);
}

}  // namespace

// Frames outside the recording take the nearest sample, so the last one holds from then on. If
// kSampleFrames were 5 and recording began at frame 100, frame 112 would read sample 2. With no
// samples, or a negative cell, nothing is reported.
bool ThreatSchedule::Get(int cell, int frame, std::uint8_t bit) const {
    if (samples_.empty() || cell < 0) return false;
    int i = (frame - firstFrame_) / kSampleFrames;
    i = std::clamp(i, 0, static_cast<int>(samples_.size()) - 1);
    return (samples_[i][cell] & bit) != 0;
}

// Counts samples, not frames, and ignores cells that are merely blocked. The cell must be a valid
// index.
int ThreatSchedule::CountDeadly(int cell) const {
    int n = 0;
    for (const auto& s : samples_) n += (s[cell] & kDeadly) ? 1 : 0;
    return n;
}

// The range includes both ends and is clipped to the grid. A box wholly outside ends up with its
// start past its end, so the callers' loops do not run.
ThreatSchedule::CellRange ThreatSchedule::CellsAround(float loX, float hiX, float loZ,
                                                      float hiZ) const {
    const float s = LevelGrid::kCellSize;
    CellRange r;
    r.x0 = std::max(0, static_cast<int>(std::floor((loX - grid_->GetMinX()) / s)));
    r.x1 =
        std::min(grid_->GetWidth() - 1, static_cast<int>(std::floor((hiX - grid_->GetMinX()) / s)));
    r.z0 = std::max(0, static_cast<int>(std::floor((loZ - grid_->GetMinZ()) / s)));
    r.z1 =
        std::min(grid_->GetDepth() - 1, static_cast<int>(std::floor((hiZ - grid_->GetMinZ()) / s)));
    return r;
}

void ThreatSchedule::MarkInterior(std::vector<std::uint8_t>& marks, const Vector3& a,
                                  const Vector3& b, const Vector3& c, std::uint8_t bit) const {
    const float area = Cross(b.x - a.x, b.z - a.z, c.x - a.x, c.z - a.z);
    // Leaves out triangles with no area, where the three side tests below could all be zero and
    // accept cells far too freely. Written as a negation so that a NaN is rejected too.
    if (!(std::abs(area) > 1e-6f)) return;
    const CellRange r = CellsAround(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}),
                                    std::min({a.z, b.z, c.z}), std::max({a.z, b.z, c.z}));
    for (int z = r.z0; z <= r.z1; ++z) {
        for (int x = r.x0; x <= r.x1; ++x) {
            const int cell = grid_->GetCell(x, z);
            if (marks[cell] & bit) continue;
            const Vector3 p = grid_->GetCenter(cell);
            const float w0 = Cross(b.x - a.x, b.z - a.z, p.x - a.x, p.z - a.z);
            const float w1 = Cross(c.x - b.x, c.z - b.z, p.x - b.x, p.z - b.z);
            const float w2 = Cross(a.x - c.x, a.z - c.z, p.x - c.x, p.z - c.z);
            // Accepts either winding, since the order of the corners is not fixed once seen from
            // above. Zero passes, so a centre on an edge two triangles share is not missed.
            if ((w0 >= 0 && w1 >= 0 && w2 >= 0) || (w0 <= 0 && w1 <= 0 && w2 <= 0)) {
                marks[cell] |= bit;
            }
        }
    }
}

// Searches the segment's box widened by the reach, then tests each centre. For a segment along z =
// 0, a centre beside it at z = 0.5 is marked and one at 0.6 is not.
void ThreatSchedule::MarkReach(std::vector<std::uint8_t>& marks, const Vector3& a, const Vector3& b,
                               std::uint8_t bit) const {
    const CellRange r =
        CellsAround(std::min(a.x, b.x) - kPlayerReach, std::max(a.x, b.x) + kPlayerReach,
                    std::min(a.z, b.z) - kPlayerReach, std::max(a.z, b.z) + kPlayerReach);
    for (int z = r.z0; z <= r.z1; ++z) {
        for (int x = r.x0; x <= r.x1; ++x) {
            const int cell = grid_->GetCell(x, z);
            if (marks[cell] & bit) continue;
            const Vector3 p = grid_->GetCenter(cell);
            if (SegmentDistance(p.x, p.z, a, b) <= kPlayerReach) marks[cell] |= bit;
        }
    }
}

void ThreatSchedule::MarkMesh(std::vector<std::uint8_t>& marks, const std::vector<Vector3>& points,
                              const std::vector<int>& triangles, std::uint8_t bit) const {
    // The cells inside a triangle, then those within reach of the shape's outline: a cell
    // outside the shape but within reach of an inner edge is within reach of the outline too,
    // so the edges two triangles share need no test.
    std::vector<std::pair<int, int>> edges;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        MarkInterior(marks, points[triangles[i]], points[triangles[i + 1]],
                     points[triangles[i + 2]], bit);
        for (int k = 0; k < 3; ++k) {
            const int u = triangles[i + k], v = triangles[i + (k + 1) % 3];
            // The smaller index goes first, so an edge met as 2-5 in one triangle and 5-2 in its
            // neighbour gives the same pair.
            edges.emplace_back(std::min(u, v), std::max(u, v));
        }
    }
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i;
        while (j < edges.size() && edges[j] == edges[i]) ++j;
        // Sorting has put equal edges side by side; a run of one belongs to a single triangle and
        // so lies on the outline.
        if (j - i == 1) MarkReach(marks, points[edges[i].first], points[edges[i].second], bit);
        i = j;
    }
}

// Two triangles share the diagonal 0-2, which drops out as an inner edge, leaving the four sides
// to be widened by the reach.
void ThreatSchedule::MarkBox(std::vector<std::uint8_t>& marks, const Vector3& lo, const Vector3& hi,
                             std::uint8_t bit) const {
    const std::vector<Vector3> corners = {Vector3(lo.x, 0, lo.z), Vector3(hi.x, 0, lo.z),
                                          Vector3(hi.x, 0, hi.z), Vector3(lo.x, 0, hi.z)};
    MarkMesh(marks, corners, {0, 1, 2, 0, 2, 3}, bit);
}

void ThreatSchedule::Record(const Scene& scene, int frame) {
    // Get counts frames from the first sample, so the recording may begin at any frame.
    if (samples_.empty()) firstFrame_ = frame;
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(grid_->GetCellCount()), 0);

    // A cone's drawn fan is what it sees: the same rays, cut short at walls.
    auto markCone = [&](const FieldOfViewBase* cone) {
        if (!IsLive(cone) || !cone->GetFovMesh()) return;
        const Mesh& mesh = *cone->GetFovMesh();
        const Transform& t = cone->GetEntity().GetTransform();
        std::vector<Vector3> points;
        points.reserve(mesh.GetVertices().size());
        // Mesh vertices are local to the cone's entity, while the grid is in world coordinates.
        for (const Vector3& v : mesh.GetVertices()) points.push_back(t.TransformPoint(v));
        MarkMesh(marks, points, mesh.GetTriangles(), kDeadly);
    };
    // Uses the collider's axis-aligned bounds, so a turned box or a round shape marks somewhat
    // more than it covers.
    auto markCollider = [&](const Component* owner, std::uint8_t bit) {
        if (!IsLive(owner)) return;
        if (const Collider* col = owner->GetEntity().GetComponent<Collider>(); IsLive(col)) {
            const PhysicsBounds b = col->GetBounds();
            MarkBox(marks, b.GetMin(), b.GetMax(), bit);
        }
    };

    for (const Enemy* enemy : scene.FindComponents<Enemy>()) {
        if (!IsLive(enemy)) continue;
        markCone(enemy->fieldOfView.Get());
        markCollider(enemy->surroundingFOV.Get(), kDeadly);
    }
    for (const Turret* turret : scene.FindComponents<Turret>()) {
        if (IsLive(turret)) markCone(turret->targetsSeekerFoV.Get());
    }
    for (const FootageCamera* camera : scene.FindComponents<FootageCamera>()) {
        if (IsLive(camera)) markCollider(camera->trigger.Get(), kDeadly);
    }
    for (const HackableKillerTrigger* killer : scene.FindComponents<HackableKillerTrigger>()) {
        // Judged at the moment of the sample: a killer that switches on and off is deadly just in
        // the samples where it was active.
        if (!IsLive(killer) || !killer->IsActive()) continue;
        for (const CustomTrigger* zone :
             killer->GetEntity().GetComponentsInChildren<CustomTrigger>()) {
            // A zone counts when its mask includes the player's layer, 8.
            if (zone->GetLayers() & (1u << 8)) markCollider(zone, kDeadly);
        }
    }
    // Solid moving parts block a cell rather than threaten it. Their bounds are read afresh for
    // each sample, so a doorway is blocked while the leaf stands in it and free once it has moved
    // away.
    for (const StateMotion* motion : scene.FindComponents<StateMotion>()) {
        const Entity* part = motion->part.Get();
        if (!part || !part->IsActiveInHierarchy()) continue;
        for (const Collider* col : part->GetComponentsInChildren<Collider>()) {
            if (col->IsTrigger() || !col->IsEnabled()) continue;
            const PhysicsBounds b = col->GetBounds();
            MarkBox(marks, b.GetMin(), b.GetMax(), kBlocked);
        }
    }
    // Added even when no cell is marked, so that sample numbers stay in step with frames.
    samples_.push_back(std::move(marks));
}

}  // namespace nw
