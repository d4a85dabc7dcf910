#pragma once
// A scroll view: moves its content rect inside a viewport rect, on the enabled axes, never
// past the content's edges. The UI subsystem drags it with the pointer once a press that
// began on it has moved more than the drag threshold; that press then clicks nothing.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIRect.h"

namespace nw {

class ScrollRect : public Component {
public:
    // The rect that moves (usually a child of the viewport).
    Ref<UIRect> content;
    // The visible window; none means this entity's own rect.
    Ref<UIRect> viewport;
    bool horizontal = false;
    bool vertical = true;

    // Moves the content by delta screen pixels on the enabled axes, clamped to its edges.
    void ScrollBy(const Vector2& delta);
    // 0..1 per axis: 0 shows the content's left / bottom edge, 1 its right / top edge.
    // An axis whose content fits the viewport reads 0.
    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& position);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

private:
    UIRect* GetViewport() const;
};

}  // namespace nw
