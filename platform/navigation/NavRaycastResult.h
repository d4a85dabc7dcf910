#pragma once
// Result of a straight walk along the navigation mesh.

#include "platform/base/Math.h"

namespace nw {

struct NavRaycastResult {
    // True when a mesh edge stopped the walk before the end point.
    bool isBlocked = false;
    // Where the walk stopped: the blocking edge, or the end point (on the mesh) when clear.
    Vector3 position{0.0f};
    // Horizontal normal of the blocking edge, pointing back toward the start; zero when clear.
    Vector3 normal{0.0f};
    // Horizontal distance walked from the start.
    float distance = 0.0f;
};

}  // namespace nw
