#pragma once
// The axis along which a layout group lines up its children.

namespace nw {

// Horizontal: left to right. Vertical: top to bottom.
enum class LayoutDirection { Horizontal, Vertical };

}  // namespace nw
