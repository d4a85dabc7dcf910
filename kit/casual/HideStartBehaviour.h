#pragma once
// When the icon units of an increase animation start leaving the burst.

#include <cstdint>

namespace nw {

// AfterSelfShow: each unit leaves as soon as it has appeared; AfterAllShow: units leave one
// after another once every unit has appeared.
enum class HideStartBehaviour : std::int32_t { AfterSelfShow = 0, AfterAllShow = 1 };

}  // namespace nw
