#pragma once
// Implemented by components on a scroll view's entity that want to know when a drag of that
// scroll view ends.

#include "platform/ui/DragEventData.h"

namespace nw {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    // Called by the UI subsystem in the frame the dragging pointer goes up, after the
    // content's last move.
    virtual void OnEndDrag(const DragEventData& data) = 0;
};

}  // namespace nw
