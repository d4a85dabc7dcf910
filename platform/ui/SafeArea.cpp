/*
 * Turns the screen's safe area into anchor fractions on this entity's UIRect, and remembers the
 * area and screen size used so that later checks redo the work only after a change.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/ui/UIRect.h"

namespace nw {

void SafeArea::Apply() {
    UIRect* r = GetEntity().GetComponent<UIRect>();
    if (!r) return;
    Rect2D area;
    Screen::GetSafeArea(area.x, area.y, area.width, area.height);
    const Vector2 screen(static_cast<float>(Screen::GetWidth()),
                         static_cast<float>(Screen::GetHeight()));
    // Recorded only once a rect was found; without one, a changed area stays unrecorded and
    // ApplyIfChanged tries again on each call.
    applied_ = area;
    appliedScreen_ = screen;
    r->SetAnchors(area.GetMin() / screen, area.GetMax() / screen);
    r->SetSizeDelta(Vector2(0));
    r->SetAnchoredPosition(Vector2(0));
}

void SafeArea::ApplyIfChanged() {
    Rect2D area;
    Screen::GetSafeArea(area.x, area.y, area.width, area.height);
    const Vector2 screen(static_cast<float>(Screen::GetWidth()),
                         static_cast<float>(Screen::GetHeight()));
    if (area != applied_ || screen != appliedScreen_) Apply();
}

void SafeArea::OnEnable() {
    Apply();
}

}  // namespace nw
