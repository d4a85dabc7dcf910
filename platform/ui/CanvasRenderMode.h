#pragma once
// Where a canvas is drawn. Only the screen-space overlay exists: drawn over the 3D view,
// in screen pixels.

namespace nw {

enum class CanvasRenderMode { ScreenSpaceOverlay };

}  // namespace nw
