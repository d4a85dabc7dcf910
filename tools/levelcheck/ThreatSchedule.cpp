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

template <class T>
std::vector<T*> FindAll(const Scene& scene) {
    std::vector<T*> out;
    for (Entity* root : scene.GetRootEntities()) {
        for (T* t : root->GetComponentsInChildren<T>()) out.push_back(t);
    }
    return out;
}

bool IsLive(const Component* c) {
    return c && c->IsEnabled() && c->GetEntity().IsActiveInHierarchy() && !c->IsDestroying();
}

float Cross(float ax, float az, float bx, float bz) {
    return ax * bz - az * bx;
}

// Distance in x and z from p to segment a-b.
float SegmentDistance(float px, float pz, const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? ((px - a.x) * dx + (pz - a.z) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - px, ez = a.z + t * dz - pz;
    return std::sqrt(ex * ex + ez * ez);
}

}  // namespace

bool ThreatSchedule::Get(int cell, int frame, std::uint8_t bit) const {
    if (samples_.empty() || cell < 0) return false;
    int i = (frame - firstFrame_) / kSampleFrames;
    i = std::clamp(i, 0, static_cast<int>(samples_.size()) - 1);
    return (samples_[i][cell] & bit) != 0;
}

int ThreatSchedule::CountDeadly(int cell) const {
    int n = 0;
    for (const auto& s : samples_) n += (s[cell] & kDeadly) ? 1 : 0;
    return n;
}

void ThreatSchedule::MarkTriangle(std::vector<std::uint8_t>& marks, const Vector3& a,
                                  const Vector3& b, const Vector3& c, std::uint8_t bit) const {
    const float lo_x = std::min({a.x, b.x, c.x}) - kPlayerReach;
    const float hi_x = std::max({a.x, b.x, c.x}) + kPlayerReach;
    const float lo_z = std::min({a.z, b.z, c.z}) - kPlayerReach;
    const float hi_z = std::max({a.z, b.z, c.z}) + kPlayerReach;
    const float s = LevelGrid::kCellSize;
    const int x0 = std::max(0, static_cast<int>(std::floor((lo_x - grid_->GetMinX()) / s)));
    const int x1 = std::min(grid_->GetWidth() - 1,
                            static_cast<int>(std::floor((hi_x - grid_->GetMinX()) / s)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo_z - grid_->GetMinZ()) / s)));
    const int z1 = std::min(grid_->GetDepth() - 1,
                            static_cast<int>(std::floor((hi_z - grid_->GetMinZ()) / s)));
    const float area = Cross(b.x - a.x, b.z - a.z, c.x - a.x, c.z - a.z);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const int cell = grid_->GetCell(x, z);
            const Vector3 p = grid_->GetCenter(cell);
            bool inside = false;
            if (std::abs(area) > 1e-6f) {
                const float w0 = Cross(b.x - a.x, b.z - a.z, p.x - a.x, p.z - a.z);
                const float w1 = Cross(c.x - b.x, c.z - b.z, p.x - b.x, p.z - b.z);
                const float w2 = Cross(a.x - c.x, a.z - c.z, p.x - c.x, p.z - c.z);
                inside = (w0 >= 0 && w1 >= 0 && w2 >= 0) || (w0 <= 0 && w1 <= 0 && w2 <= 0);
            }
            if (!inside) {
                inside = SegmentDistance(p.x, p.z, a, b) <= kPlayerReach ||
                         SegmentDistance(p.x, p.z, b, c) <= kPlayerReach ||
                         SegmentDistance(p.x, p.z, c, a) <= kPlayerReach;
            }
            if (inside) marks[cell] |= bit;
        }
    }
}

void ThreatSchedule::MarkBox(std::vector<std::uint8_t>& marks, const Vector3& lo, const Vector3& hi,
                             std::uint8_t bit) const {
    const Vector3 a(lo.x, 0, lo.z), b(hi.x, 0, lo.z), c(hi.x, 0, hi.z), d(lo.x, 0, hi.z);
    MarkTriangle(marks, a, b, c, bit);
    MarkTriangle(marks, a, c, d, bit);
}

void ThreatSchedule::Record(const Scene& scene, int frame) {
    if (samples_.empty()) firstFrame_ = frame;
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(grid_->GetCellCount()), 0);

    // A cone's drawn fan is what it sees: the same rays, cut short at walls.
    auto markCone = [&](const FieldOfViewBase* cone) {
        if (!IsLive(cone) || !cone->GetFovMesh()) return;
        const Mesh& mesh = *cone->GetFovMesh();
        const Transform& t = cone->GetEntity().GetTransform();
        const std::vector<Vector3>& v = mesh.GetVertices();
        const std::vector<int>& tri = mesh.GetTriangles();
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
            MarkTriangle(marks, t.TransformPoint(v[tri[i]]), t.TransformPoint(v[tri[i + 1]]),
                         t.TransformPoint(v[tri[i + 2]]), kDeadly);
        }
    };
    auto markCollider = [&](const Component* owner, std::uint8_t bit) {
        if (!IsLive(owner)) return;
        if (const Collider* col = owner->GetEntity().GetComponent<Collider>(); IsLive(col)) {
            const PhysicsBounds b = col->GetBounds();
            MarkBox(marks, b.GetMin(), b.GetMax(), bit);
        }
    };

    for (const Enemy* enemy : FindAll<Enemy>(scene)) {
        if (!IsLive(enemy)) continue;
        markCone(enemy->fieldOfView.Get());
        markCollider(enemy->surroundingFOV.Get(), kDeadly);
    }
    for (const Turret* turret : FindAll<Turret>(scene)) {
        if (IsLive(turret)) markCone(turret->targetsSeekerFoV.Get());
    }
    for (const FootageCamera* camera : FindAll<FootageCamera>(scene)) {
        if (IsLive(camera)) markCollider(camera->trigger.Get(), kDeadly);
    }
    for (const HackableKillerTrigger* killer : FindAll<HackableKillerTrigger>(scene)) {
        if (!IsLive(killer) || !killer->IsActive()) continue;
        for (const CustomTrigger* zone :
             killer->GetEntity().GetComponentsInChildren<CustomTrigger>()) {
            if (zone->GetLayers() & (1u << 8)) markCollider(zone, kDeadly);
        }
    }
    for (const StateMotion* motion : FindAll<StateMotion>(scene)) {
        const Entity* part = motion->part.Get();
        if (!part || !part->IsActiveInHierarchy()) continue;
        for (const Collider* col : part->GetComponentsInChildren<Collider>()) {
            if (col->IsTrigger() || !col->IsEnabled()) continue;
            const PhysicsBounds b = col->GetBounds();
            MarkBox(marks, b.GetMin(), b.GetMax(), kBlocked);
        }
    }
    samples_.push_back(std::move(marks));
}

}  // namespace nw
