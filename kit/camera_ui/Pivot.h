#pragma once
// Which side of a camera view the frame is aligned to when the two differ along one axis;
// the values are stored in level data.

#include <cstdint>

namespace nw {

enum class Pivot : std::int32_t {
    Center = 0,
    Top = 1,
    Bottom = 2,
    Left = 3,
    Right = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

}  // namespace nw
