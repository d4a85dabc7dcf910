#pragma once
// What kind of device drives the primary pointer.

namespace nw {

// Mouse: the pointer exists (and hovers) all the time. Touch: it exists while a finger is
// down, and UI hit tests that ask about touches only count in the frame the touch began.
enum class PointerKind { Touch, Mouse };

}  // namespace nw
