/*
 * Scrolls by moving the content rect in screen pixels while the viewport stays put. Normalized
 * positions are worked out from the two screen rects on each call, with no stored scroll state,
 * and setting one becomes a pixel delta that goes through ScrollBy, where the axis switches and
 * the limits apply.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"

namespace nw {

UIRect* ScrollRect::GetViewport() const {
    if (UIRect* v = viewport.Get()) return v;
    return GetEntity().GetComponent<UIRect>();
}

void ScrollRect::ScrollBy(const Vector2& delta) {
    UIRect* c = content.Get();
    UIRect* v = GetViewport();
    // A NaN would pass through the clamp below and end up in the content's position, so one bad
    // component drops the whole move.
    if (!c || !v || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    const Rect2D cr = c->GetScreenRect();
    const Rect2D vr = v->GetScreenRect();
    Vector2 move(horizontal ? delta.x : 0, vertical ? delta.y : 0);
    // The content's lower-left corner may go from (view max - content size) to view min.
    const Vector2 lowest = vr.GetMax() - cr.GetSize();
    const Vector2 highest = vr.GetMin();
    for (int axis = 0; axis < 2; ++axis) {
        // Content 1000 high in a view from 0 to 400 gives -600..0. Content 300 high gives 100 and
        // 0, so the bounds are swapped and it stays inside the view.
        const float lo = std::min(lowest[axis], highest[axis]);
        const float hi = std::max(lowest[axis], highest[axis]);
        const float target = std::clamp(cr.GetMin()[axis] + move[axis], lo, hi);
        move[axis] = target - cr.GetMin()[axis];
    }
    if (move != Vector2(0)) c->SetScreenPosition(c->GetScreenPosition() + move);
}

Vector2 ScrollRect::GetNormalizedPosition() const {
    UIRect* c = content.Get();
    UIRect* v = GetViewport();
    if (!c || !v) return Vector2(0);
    const Rect2D cr = c->GetScreenRect();
    const Rect2D vr = v->GetScreenRect();
    Vector2 out(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = cr.GetSize()[axis] - vr.GetSize()[axis];
        if (hidden <= 0) continue;
        out[axis] = std::clamp((vr.GetMin()[axis] - cr.GetMin()[axis]) / hidden, 0.0f, 1.0f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    UIRect* c = content.Get();
    UIRect* v = GetViewport();
    if (!c || !v) return;
    const Rect2D cr = c->GetScreenRect();
    const Rect2D vr = v->GetScreenRect();
    Vector2 delta(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = std::max(0.0f, cr.GetSize()[axis] - vr.GetSize()[axis]);
        // The inverse of GetNormalizedPosition: with 600 pixels hidden and the view at 0, position
        // 0.25 puts the content's corner at -150.
        const float wantedMin = vr.GetMin()[axis] - std::clamp(position[axis], 0.0f, 1.0f) * hidden;
        delta[axis] = wantedMin - cr.GetMin()[axis];
    }
    ScrollBy(delta);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition(Vector2(x, GetNormalizedPosition().y));
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition(Vector2(GetNormalizedPosition().x, y));
}

}  // namespace nw
