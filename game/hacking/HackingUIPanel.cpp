#include "game/hacking/HackingUIPanel.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"

namespace nw {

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
    if (Text* t = hackBubbleTXT.Get()) t->SetText("Hack " + hackableName);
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
    rect->SetScreenPosition(Vector2(screen.x, screen.y));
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
