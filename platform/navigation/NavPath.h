#pragma once
// Result of a path query: the corners of the straight path along the navigation mesh.

#include <vector>

#include "platform/base/Math.h"

namespace nw {

struct NavPath {
    // Corners from the start (moved onto the mesh) to the end; at least one.
    std::vector<Vector3> corners;
    // True when the requested end cannot be reached from the start: the path then ends at
    // the reachable point nearest to it.
    bool isPartial = false;

    // Sum of the segment lengths between consecutive corners.
    float GetLength() const;
};

}  // namespace nw
