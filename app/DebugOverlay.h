#pragma once
// The window's debug overlay (F1): the navigation mesh, every trigger volume, the hack ranges,
// the vision cones' rays and the patrol routes with their waypoints, drawn over the level, and
// a legend of the colours in a corner.

#include <cstddef>
#include <vector>

#include "platform/base/Math.h"

namespace nw {

class Entity;
class NavMesh;
class Scene;
struct DebugDrawing;

class DebugOverlay {
public:
    // The colours of the five kinds, also shown in the legend.
    static constexpr Color kNavMesh{0.25f, 0.65f, 1.0f, 0.55f};
    static constexpr Color kTrigger{1.0f, 0.35f, 0.9f, 0.9f};
    static constexpr Color kHackRange{1.0f, 0.85f, 0.15f, 0.95f};
    static constexpr Color kVisionRay{1.0f, 0.3f, 0.2f, 0.45f};
    static constexpr Color kPatrol{0.35f, 1.0f, 0.45f, 0.95f};

    // Adds the overlay of scene's active entities (and the navigation mesh in use) to out,
    // the legend placed for a width x height screen.
    void Collect(const Scene& scene, DebugDrawing& out, int width, int height);

private:
    void AddNavMesh(DebugDrawing& out);
    void AddEntity(const Entity& entity, const std::vector<const Entity*>& hackRanges,
                   DebugDrawing& out) const;
    static void AddLegend(DebugDrawing& out, int width, int height);

    // The mesh's outline, kept while the same mesh is in use.
    const NavMesh* edgesOf_ = nullptr;
    std::size_t polygonCount_ = 0;
    std::vector<Vector3> navEdges_;
};

}  // namespace nw
