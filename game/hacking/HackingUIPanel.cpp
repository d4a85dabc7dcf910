#include "game/hacking/HackingUIPanel.h"

#include <algorithm>

#include "game/level/DisplayName.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"

namespace nw {

namespace {

// The screen rect around what the panel shows (its active children), in pixels; the panel's
// own rect when it shows nothing.
Rect2D GetDrawnScreenRect(const UIRect& rect) {
    bool any = false;
    Vector2 lo(0), hi(0);
    for (Transform* child : rect.GetEntity().GetTransform().GetChildren()) {
        const UIRect* c = child->GetEntity().GetComponent<UIRect>();
        if (!c || !child->GetEntity().IsActiveSelf()) continue;
        const Rect2D cr = c->GetScreenRect();
        lo = any ? glm::min(lo, cr.GetMin()) : cr.GetMin();
        hi = any ? glm::max(hi, cr.GetMax()) : cr.GetMax();
        any = true;
    }
    if (!any) return rect.GetScreenRect();
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

// The gap a bubble keeps from the safe area's edges, as a share of the screen's width.
constexpr float kEdgeMargin = 0.02f;

Vector2 GetShiftIntoSafeArea(const Rect2D& drawn, float margin) {
    float x = 0, y = 0, w = 0, h = 0;
    Screen::GetSafeArea(x, y, w, h);
    if (!(w > 0) || !(h > 0)) return {0, 0};
    // The margin shrinks the area, but never below nothing.
    const float m = std::clamp(margin, 0.0f, std::min(w, h) * 0.5f);
    x += m;
    y += m;
    w -= 2 * m;
    h -= 2 * m;
    auto shift = [](float lo, float hi, float areaLo, float areaHi) {
        // Wider than the area: centre it.
        if (hi - lo > areaHi - areaLo) return (areaLo + areaHi) * 0.5f - (lo + hi) * 0.5f;
        if (lo < areaLo) return areaLo - lo;
        if (hi > areaHi) return areaHi - hi;
        return 0.0f;
    };
    return {shift(drawn.x, drawn.x + drawn.width, x, x + w),
            shift(drawn.y, drawn.y + drawn.height, y, y + h)};
}

namespace {

void ShowElement(const Ref<UIElement>& e) {
    if (UIElement* el = e.Get()) el->Show();
}
void HideElement(const Ref<UIElement>& e, bool instant = false) {
    if (UIElement* el = e.Get()) el->Hide(instant);
}

}  // namespace

const char* ToString(HackingUIPanel::State state) {
    switch (state) {
        case HackingUIPanel::State::None:
            return "None";
        case HackingUIPanel::State::Hack:
            return "Hack";
        case HackingUIPanel::State::Hacking:
            return "Hacking";
        case HackingUIPanel::State::Hacked:
            return "Hacked";
        case HackingUIPanel::State::Canceled:
            return "Canceled";
    }
    return "None";
}

void HackingUIPanel::DisplayHackBubble(const std::string& hackableName) {
    // The name is reported as it is written; the bubble spaces its words ("Vault Door").
    if (Text* t = hackBubbleTXT.Get()) t->SetText("Hack " + ToDisplayName(hackableName));
    ShowElement(HackBubbleUIE);
    curState = State::Hack;
}

void HackingUIPanel::DisplayHackingProgress(float duration) {
    HideElement(HackBubbleUIE);
    ShowElement(HackingProgressUIE);
    if (UIElement* bar = HackingProgressBarUIE.Get()) {
        // The bar's show animation is the fill: its total showing time becomes the hack's.
        bar->showDuration = std::max(0.0f, duration - std::max(0.0f, bar->showDelay));
        bar->Hide(true);
        bar->Show();
    }
    curState = State::Hacking;
}

void HackingUIPanel::DisplayHackSuccessful() {
    ShowElement(HackedUIE);
    HideElement(HackingProgressUIE);
    curState = State::Hacked;
}

void HackingUIPanel::DisplayHackCanceled() {
    ShowElement(HackingCanceledUIE);
    HideElement(HackingProgressUIE);
    curState = State::Canceled;
}

void HackingUIPanel::HideHackUI() {
    if (HackBubbleUIE && HackBubbleUIE->IsVisible()) HackBubbleUIE->Hide();
    if (HackingProgressUIE && HackingProgressUIE->IsVisible()) HackingProgressUIE->Hide();
    curState = State::None;
}

void HackingUIPanel::HackButtonPressed() {
    OnHackButtonPresed.Invoke();
}

void HackingUIPanel::ResetAll() {
    Log::Info("Resetting All");
    for (const Ref<UIElement>* e : {&HackBubbleUIE, &HackingProgressUIE, &HackingProgressBarUIE,
                                    &HackingCanceledUIE, &HackedUIE}) {
        HideElement(*e, true);
    }
}

void HackingUIPanel::HideSigns() {
    HideElement(HackingCanceledUIE, true);
    HideElement(HackedUIE, true);
}

Text* HackingUIPanel::GetBubbleText() const {
    return hackBubbleTXT.Get();
}

void HackingUIPanel::SetWorldPosition(const Vector3& position) {
    worldPosition_ = position;
    hasWorldPosition_ = true;
    UpdateScreenPosition();
}

void HackingUIPanel::UpdateScreenPosition() {
    if (!hasWorldPosition_) return;
    const Camera* cam = Camera::GetMain();
    UIRect* rect = GetEntity().GetComponent<UIRect>();
    if (!cam || !rect) return;
    const Vector3 screen = cam->WorldToScreenPoint(worldPosition_);
    if (screen.z <= 0) return;
    const Vector2 point(screen.x, screen.y);
    rect->SetScreenPosition(point);
    // A device near the screen's edge must not push its bubble or bar off it: the panel
    // slides back until what it draws lies inside the safe area.
    rect->SetScreenPosition(
        point + GetShiftIntoSafeArea(GetDrawnScreenRect(*rect), Screen::GetWidth() * kEdgeMargin));
}

bool HackingUIPanel::IsShowingAnything() const {
    for (const Ref<UIElement>* e :
         {&HackBubbleUIE, &HackingProgressUIE, &HackingCanceledUIE, &HackedUIE}) {
        const UIElement* el = e->Get();
        if (el && (el->IsVisible() || el->IsAnimating())) return true;
    }
    return false;
}

void HackingUIPanel::LateUpdate() {
    // The camera has moved by now (it follows in the physics step), so the panel sits over
    // its point in the frame that is drawn.
    UpdateScreenPosition();
    if (deactivateWhenIdle && curState == State::None && !IsShowingAnything()) {
        GetEntity().SetActive(false);
    }
}

UIElement* HackingUIPanel::GetHackBubble() const {
    return HackBubbleUIE.Get();
}

}  // namespace nw
