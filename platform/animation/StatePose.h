#pragma once
// Where a part stands in one animator state: its local position and rotation.

#include <string>

#include "platform/base/Math.h"

namespace nw {

struct StatePose {
    // The animator state this pose belongs to.
    std::string state;
    // Local position of the part in that state.
    Vector3 position{0, 0, 0};
    // Local rotation of the part in that state (Euler degrees in data).
    Quaternion rotation{1, 0, 0, 0};
};

}  // namespace nw
