#pragma once
// Shared test level: a 20 x 20 floor with a wall across its middle and a separate platform
// that no path reaches.

#include <memory>
#include <string>

#include "platform/navigation/NavMesh.h"

namespace nw::test {

// Floor top at y = 0 over x, z in [-10, 10].
inline constexpr float kFloorHalf = 10.0f;
// Wall: x in [-0.5, 0.5], z in [-5, 5], 2 units high, standing on the floor.
inline constexpr float kWallHalfX = 0.5f;
inline constexpr float kWallHalfZ = 5.0f;
// Platform: top at y = 0 over x in [14, 18], z in [-2, 2].
inline const Vector3 kPlatformCenter(16.0f, 0.0f, 0.0f);

inline NavMeshBuildInput MakeSceneInput() {
    NavMeshBuildInput input;
    const Quaternion identity(1, 0, 0, 0);
    input.AddBox({0, -0.5f, 0}, {kFloorHalf, 0.5f, kFloorHalf}, identity, NavSurface::Walkable);
    input.AddBox({0, 1, 0}, {kWallHalfX, 1, kWallHalfZ}, identity, NavSurface::Obstacle);
    input.AddBox(kPlatformCenter - Vector3(0, 0.5f, 0), {2, 0.5f, 2}, identity,
                 NavSurface::Walkable);
    return input;
}

inline std::unique_ptr<NavMesh> BakeScene(std::string* error = nullptr) {
    return NavMesh::Bake(MakeSceneInput(), NavMeshSettings{}, error);
}

}  // namespace nw::test
