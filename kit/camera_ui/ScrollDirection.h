#pragma once
// Which normalised position of a scroll view a pager pages; stored in level data.

#include <cstdint>

namespace nw {

enum class ScrollDirection : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
};

}  // namespace nw
