#pragma once
// Turns SDL's pointer coordinates into the engine's: drawable pixels, origin bottom-left, y up.

#include "platform/base/Math.h"

namespace nw {

// The window's size in points and its drawable's size in pixels (more on high-DPI screens).
struct DrawableMapping {
    Vector2 windowSize{1, 1};
    Vector2 drawableSize{1, 1};

    // A mouse position in window points (origin top-left, y down) as drawable pixels, y up.
    Vector2 FromWindowPoint(float x, float y) const;
    // A touch position normalised to 0..1 over the window (origin top-left) as drawable
    // pixels, y up.
    Vector2 FromNormalized(float x, float y) const;
};

}  // namespace nw
