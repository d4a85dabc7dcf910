#pragma once
// Lines up the active child rects of its entity, in sibling order, from the top-left corner
// inside the padding, with spacing between them. Children keep their sizes unless they carry
// a LayoutElement, which sizes them; their anchors are set to the top-left corner. The UI subsystem
// arranges every active group each frame.

#include "platform/core/Component.h"
#include "platform/ui/LayoutDirection.h"

namespace nw {

class LayoutGroup : public Component {
public:
    LayoutDirection direction = LayoutDirection::Vertical;
    // Gap between neighbours, in this rect's units.
    float spacing = 0;
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    // Also resize this rect along the layout axis to fit the children and the padding.
    bool resizeToFit = false;

    // Places the children now (nothing without a UIRect on this entity).
    void Arrange();
};

}  // namespace nw
