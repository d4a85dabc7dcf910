#include "platform/gfx/FanExtent.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"

namespace nw {

FanExtent FanExtent::Measure(const Mesh& mesh) {
    FanExtent extent;
    bool apex = false;
    for (const Vector3& v : mesh.GetVertices()) {
        const float distance = std::hypot(v.x, v.z);
        // The apex itself has no direction.
        if (distance <= 1e-5f) {
            apex = true;
            continue;
        }
        extent.reach = std::max(extent.reach, distance);
        extent.halfAngle = std::max(extent.halfAngle, std::abs(std::atan2(v.x, v.z)));
    }
    // Without a vertex at the origin it is no fan (a plane, a box): nothing to soften.
    return apex ? extent : FanExtent{};
}

}  // namespace nw
