#pragma once
// The primary pointer as read at the start of one frame.

#include "platform/base/Math.h"
#include "platform/input/PointerKind.h"

namespace nw {

struct PointerState {
    Vector2 position{0};      // screen pixels, origin bottom-left, y up
    Vector2 delta{0};         // movement since the previous frame
    bool held = false;        // the button or finger is down
    bool down = false;        // went down this frame
    bool up = false;          // went up this frame
    bool downOverUi = false;  // went down this frame over a UI raycast target
    PointerKind kind = PointerKind::Touch;
};

}  // namespace nw
