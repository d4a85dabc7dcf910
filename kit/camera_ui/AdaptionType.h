#pragma once
// How a camera adapts to frame a view; the values are stored in level data.

#include <cstdint>

namespace nw {

enum class AdaptionType : std::int32_t {
    // Keep the field of view, change the distance.
    Pos = 0,
    // Keep the distance, change the field of view.
    FoV = 1,
};

}  // namespace nw
