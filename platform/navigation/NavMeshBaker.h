#pragma once
// The navigation settings of a level scene. At scene load the navigation subsystem bakes the
// scene's mesh from the static, solid colliders of its active entities, as this component says:
// colliders on walkableLayers give the floor (their top faces), colliders on obstacleLayers
// block. Spheres and capsules count as the boxes around them.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/navigation/NavMeshSettings.h"

namespace nw {

class NavMeshCache;

class Scene;

class NavMeshBaker final : public Component {
public:
    // Clearance kept from walls and drop edges.
    float agentRadius = 0.4f;
    // Free height an agent needs above the floor.
    float agentHeight = 1.8f;
    // Highest step an agent walks up or down.
    float maxClimb = 0.3f;
    // Steepest walkable floor, in degrees.
    float maxSlope = 45.0f;
    // Horizontal voxel size of the bake. Unset (NaN, which level data cannot hold) derives
    // it from agentRadius by NavMeshSettings::CellSizeFor.
    float cellSize = std::numeric_limits<float>::quiet_NaN();
    // Vertical voxel size of the bake.
    float cellHeight = 0.05f;
    // Side of a tile in cells: a floor larger than this bakes as tiles; 0 never tiles.
    int tileSize = 256;
    // Layers whose colliders are floor (default: layer 0, Default).
    std::uint32_t walkableLayers = 1u << 0;
    // Layers whose colliders are obstacles (default: layer 10, Obstacle).
    std::uint32_t obstacleLayers = 1u << 10;

    // The bake settings these fields describe.
    NavMeshSettings GetSettings() const;
    // Boxes of the colliders that shape scene's mesh: active and enabled, not triggers, not
    // part of a Rigidbody, on a walkable or obstacle layer, at their world pose and scale (a
    // collider on both kinds of layer is both). Colliders with invalid fields are left out
    // with a warning.
    NavMeshBuildInput CollectInput(const Scene& scene) const;
    // Collects scene's input and bakes it. nullptr with the reason in error when there is no
    // walkable collider, the settings are bad or the bake yields no mesh.
    std::unique_ptr<NavMesh> Bake(const Scene& scene, std::string& error) const;
    // Bake through cache: a mesh baked before from the same geometry and settings is read
    // back instead of baked again.
    std::unique_ptr<NavMesh> Bake(const Scene& scene, std::string& error,
                                  const NavMeshCache& cache) const;

private:
    // False with the reason in error when input has no walkable triangle.
    bool HasFloor(const NavMeshBuildInput& input, std::string& error) const;
};

}  // namespace nw
