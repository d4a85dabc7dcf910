#pragma once
// Where the icon units of an increase animation disappear.

#include <cstdint>

namespace nw {

// InPlace: where they burst; Bar: on the consumable's bar icon.
enum class HidingPosition : std::int32_t { InPlace = 0, Bar = 1 };

}  // namespace nw
