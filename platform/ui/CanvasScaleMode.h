#pragma once
// How a canvas turns screen pixels into canvas units.

namespace nw {

// ConstantPixelSize: the canvas's scaleFactor field as given. ScaleWithScreenSize: the
// factor that maps the reference resolution onto the screen, matching width, height or a
// blend of both (matchWidthOrHeight 0 = width, 1 = height).
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

}  // namespace nw
