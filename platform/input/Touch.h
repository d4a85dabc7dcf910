#pragma once
// One touch as seen in the current frame.

#include "platform/base/Math.h"
#include "platform/input/TouchPhase.h"

namespace nw {

struct Touch {
    int fingerId = -1;         // 0 for the primary pointer, -1 for none
    Vector2 position{0};       // screen pixels, origin bottom-left, y up
    Vector2 deltaPosition{0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace nw
