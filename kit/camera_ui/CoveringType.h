#pragma once
// How a camera's frame covers a camera view; the values are stored in level data.

#include <cstdint>

namespace nw {

enum class CoveringType : std::int32_t {
    // The frame lies inside the view: the view fills the screen and its overflow is cut.
    FitInside = 0,
    // The frame contains the whole view, with margins along one axis.
    Envelope = 1,
};

}  // namespace nw
