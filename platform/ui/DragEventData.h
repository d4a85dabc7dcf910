#pragma once
// What the UI tells the components of a dragged scroll view when a drag begins or ends.

#include "platform/base/Math.h"

namespace nw {

struct DragEventData {
    // Screen pixels where the press that became the drag went down.
    Vector2 pressPosition{0};
    // Screen pixels of the pointer in the frame of the call-back.
    Vector2 position{0};
};

}  // namespace nw
