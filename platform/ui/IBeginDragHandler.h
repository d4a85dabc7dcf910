#pragma once
// Implemented by components on a scroll view's entity that want to know when the pointer
// starts dragging that scroll view.

#include "platform/ui/DragEventData.h"

namespace nw {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    // Called by the UI subsystem in the frame a press on the scroll view becomes a drag,
    // before the content first moves.
    virtual void OnBeginDrag(const DragEventData& data) = 0;
};

}  // namespace nw
