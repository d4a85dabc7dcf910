/*
 * Turns the state of a live scene into coloured lines, boxes and labels of a DebugDrawing. Collect
 * draws the navigation mesh, walks the active entities once to learn which ones carry hack ranges,
 * walks them again to draw their components, and ends with the legend. Only the mesh's edges are
 * kept between calls; the rest is read afresh each time. Everything is appended to the drawing, so
 * the caller must clear it between frames, as DesignerTools::Build does.
 */
#include "app/DebugOverlay.h"

#include <algorithm>
#include <cmath>

#include "app/WireShapes.h"
#include "game/guards/WaypointsHolder.h"
#include "game/guards/WaypointsPath.h"
#include "game/hacking/Hackable.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/utilities/FieldOfViewBase.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/gfx/DebugDrawing.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSubsystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace nw {

namespace {

// Lifts floor-level lines off the floor so they do not sit inside it.
constexpr float kLift = 0.05f;
constexpr float kWaypointMark = 0.35f;

// Visits a parent before its children and stops at an inactive entity, so its whole subtree is
// left out even where a child's own flag is set. Testing only the own flag is enough because the
// walk starts at the roots. The visitor must not add or remove children, as the loop is iterating
// over them.
template <class F>
void ForEachActive(const Entity& entity, const F& visit) {
    if (!entity.IsActiveSelf()) return;
    visit(entity);
    for (const Transform* child : entity.GetTransform().GetChildren()) {
        ForEachActive(child->GetEntity(), visit);
    }
}

Vector3 Lifted(Vector3 p) {
    p.y += kLift;
    return p;
}

// A closed route through points, each marked with a diamond.
void AddRoute(const std::vector<Vector3>& points, const Color& color, DebugDrawing& out) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 p = Lifted(points[i]);
        AddDiamond(out, p, kWaypointMark, color);
        if (points.size() > 1) {
            const Vector3 next = Lifted(points[(i + 1) % points.size()]);
            out.lines.push_back({p, next, color});
        }
    }
}

}  // namespace

void DebugOverlay::Collect(const Scene& scene, DebugDrawing& out, int width, int height) {
    AddNavMesh(out);
    // Hack ranges first, so their trigger volumes are drawn in their own colour.
    std::vector<const Entity*> hackRanges;
    // This walk must finish before drawing starts: a hackable may refer to a trigger on an entity
    // visited earlier, which would already have been drawn in the plain trigger colour.
    for (const Entity* root : scene.GetRootEntities()) {
        ForEachActive(*root, [&](const Entity& e) {
            for (const Hackable* hackable : e.GetComponents<Hackable>()) {
                if (const CustomTrigger* range = hackable->GetHackRangeTrigger()) {
                    hackRanges.push_back(&range->GetEntity());
                }
            }
        });
    }
    for (const Entity* root : scene.GetRootEntities()) {
        ForEachActive(*root, [&](const Entity& e) { AddEntity(e, hackRanges, out); });
    }
    AddLegend(out, width, height);
}

void DebugOverlay::AddNavMesh(DebugDrawing& out) {
    const NavigationSubsystem* navigation = NavigationSubsystem::Get();
    const NavMesh* mesh = navigation ? navigation->GetNavMesh() : nullptr;
    if (mesh == nullptr) return;
    // A new scene's mesh may reuse the old one's address; the polygon count tells most apart.
    const auto polygons = static_cast<std::size_t>(mesh->GetPolygonCount());
    // The remembered pointer is only compared, not followed, so it does no harm if that mesh is
    // gone.
    if (mesh != edgesOf_ || polygons != polygonCount_) {
        navEdges_ = mesh->GetPolygonEdges();
        edgesOf_ = mesh;
        polygonCount_ = polygons;
    }
    // Edges are stored as pairs of end points. Writing the bound as i + 1 < size also copes with
    // an empty list, where size - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < navEdges_.size(); i += 2) {
        out.lines.push_back({Lifted(navEdges_[i]), Lifted(navEdges_[i + 1]), kNavMesh});
    }
}

void DebugOverlay::AddEntity(const Entity& entity, const std::vector<const Entity*>& hackRanges,
                             DebugDrawing& out) const {
    // The match is by entity, so every enabled trigger collider on a hack range's entity takes
    // that colour.
    const bool isHackRange =
        std::find(hackRanges.begin(), hackRanges.end(), &entity) != hackRanges.end();
    for (const auto& component : entity.GetAllComponents()) {
        if (!component->IsEnabled()) continue;
        if (const auto* collider = dynamic_cast<const Collider*>(component.get())) {
            if (collider->IsTrigger()) {
                AddColliderWire(out, *collider, isHackRange ? kHackRange : kTrigger);
            }
        } else if (const auto* cone = dynamic_cast<const FieldOfViewBase*>(component.get())) {
            // The cone's fan: its first vertex is the eye, the others the rays' ends (cut
            // where a wall stopped them), in the eye's local space.
            const Mesh* fan = cone->GetFovMesh();
            // A fan needs the eye and at least one ray end; this also guards the read of v[0]
            // below.
            if (fan == nullptr || fan->GetVertexCount() < 2) continue;
            const Transform& eye = entity.GetTransform();
            const std::vector<Vector3>& v = fan->GetVertices();
            const Vector3 origin = eye.TransformPoint(v[0]);
            for (std::size_t i = 1; i < v.size(); ++i) {
                out.lines.push_back({origin, eye.TransformPoint(v[i]), kVisionRay});
            }
        } else if (const auto* holder = dynamic_cast<const WaypointsHolder*>(component.get())) {
            std::vector<Vector3> points;
            for (const WaypointsHolder::WayPoint& step : holder->wayPoints) {
                // A step whose waypoint is missing is passed over, and the route joins its
                // neighbours directly.
                if (const Entity* point = step.WaypointTransform.Get()) {
                    const Vector3 p = point->GetTransform().GetPosition();
                    // Guards walk on x and z; a look-around step shows the way it looks.
                    if (step.IsRotation) {
                        // Yaw is in degrees, with 0 facing +z and 90 facing +x: 90 gives the
                        // direction (1, 0, 0), drawn 0.8 long from the waypoint.
                        const float yaw = glm::radians(step.YRotation);
                        const Vector3 look(std::sin(yaw), 0, std::cos(yaw));
                        out.lines.push_back({Lifted(p), Lifted(p + look * 0.8f), kPatrol});
                    }
                    points.push_back(p);
                }
            }
            AddRoute(points, kPatrol, out);
        } else if (const auto* path = dynamic_cast<const WaypointsPath*>(component.get())) {
            std::vector<Vector3> points;
            for (const WaypointsPath::WayPoint& step : path->waypoints) {
                if (const Entity* point = step.WaypointTransform.Get()) {
                    points.push_back(point->GetTransform().GetPosition());
                }
            }
            AddRoute(points, kPatrol, out);
        }
    }
}

void DebugOverlay::AddLegend(DebugDrawing& out, int width, int height) {
    struct Entry {
        const char* text;
        Color color;
    };
    const Entry entries[] = {{"navigation mesh", kNavMesh},
                             {"trigger volume", kTrigger},
                             {"hack range", kHackRange},
                             {"vision rays", kVisionRay},
                             {"patrol route", kPatrol}};
    // All legend sizes scale with the row height: 30 pixels on a 1920 high screen, and never under
    // 14, the floor reached at a height of 896.
    const float row = std::max(14.0f, static_cast<float>(height) / 64.0f);
    const float boxWidth = row * 9.5f;
    const float boxHeight = row * (static_cast<float>(std::size(entries)) + 0.5f);
    // The top right corner: the inspector's panels take the left and the bottom.
    const float x = static_cast<float>(width) - boxWidth - row * 0.5f;
    const float top = static_cast<float>(height) - row * 6.0f;
    out.boxes.push_back({Rect2D{x, top - boxHeight, boxWidth, boxHeight}, Color{0, 0, 0, 0.6f}});
    // With y up, rows run downwards from here. At 1080x1920 the box spans y 1575 to 1740, and the
    // first row starts at 1702.5 and the fifth at 1582.5, which leaves a quarter row free above
    // and below.
    float y = top - row * 1.25f;
    for (const Entry& entry : entries) {
        // The swatch is made opaque, as a see-through line colour would look dull on the dark box.
        Color swatch = entry.color;
        swatch.a = 1;
        out.boxes.push_back(
            {Rect2D{x + row * 0.4f, y + row * 0.3f, row * 0.8f, row * 0.4f}, swatch});
        out.labels.push_back({Rect2D{x + row * 1.5f, y, boxWidth - row * 1.6f, row}, entry.text,
                              row * 0.75f, Color{1, 1, 1, 1}});
        y -= row;
    }
}

}  // namespace nw
