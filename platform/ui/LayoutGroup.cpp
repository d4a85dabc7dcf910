/*
 * Lines up a group's children along one axis in child order, with a running offset that starts at
 * the leading padding. A child is sized first, then placed from that size, and the final offset
 * can become the group's own size.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/Entity.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UIRect.h"

namespace nw {

void LayoutGroup::Arrange() {
    UIRect* self = GetEntity().GetComponent<UIRect>();
    if (!self) return;
    const bool vertical = direction == LayoutDirection::Vertical;
    float along = vertical ? paddingTop : paddingLeft;
    bool first = true;
    for (Transform* child : GetTransform().GetChildren()) {
        Entity& e = child->GetEntity();
        UIRect* r = e.GetComponent<UIRect>();
        // Skipped before the spacing is added, so an inactive child leaves no gap.
        if (!r || !e.IsActiveSelf()) continue;
        if (!first) along += spacing;
        first = false;
        Vector2 size = r->sizeDelta;
        if (const LayoutElement* le = e.GetComponent<LayoutElement>(); le && le->IsEnabled()) {
            size = le->GetLayoutSize(size);
            if (size != r->sizeDelta) r->SetSizeDelta(size);
        }
        // With both anchors on the parent's top-left corner, the anchored position is the
        // pivot's offset from that corner.
        const float left = vertical ? paddingLeft : along;
        const float top = vertical ? along : paddingTop;
        // Y points up, hence the minus: a top of 10, a height of 40 and a pivot of 0.5 give y =
        // -30.
        const Vector2 position(left + r->pivot.x * size.x, -(top + (1 - r->pivot.y) * size.y));
        if (r->anchorMin != Vector2(0, 1) || r->anchorMax != Vector2(0, 1)) {
            r->SetAnchors(Vector2(0, 1), Vector2(0, 1));
        }
        if (r->GetAnchoredPosition() != position) r->SetAnchoredPosition(position);
        along += vertical ? size.y : size.x;
    }
    if (!resizeToFit) return;
    // Without any placed children the group shrinks to its two paddings on this axis.
    along += vertical ? paddingBottom : paddingRight;
    const Vector2 current = self->GetSize();
    const Vector2 wanted = vertical ? Vector2(current.x, along) : Vector2(along, current.y);
    if (wanted != current) self->SetSize(wanted);
}

}  // namespace nw
