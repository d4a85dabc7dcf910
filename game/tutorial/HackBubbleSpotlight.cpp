/*
 * Compares the panel the device holds now with the one seen last and reacts to a change. A new
 * panel rewrites the targets of one tutorial step and then raises the event; an unchanged one just
 * has the pointing hand placed again while that step is current.
 */
#include "game/tutorial/HackBubbleSpotlight.h"

#include "game/hacking/Hackable.h"
#include "game/hacking/HackingUIPanel.h"
#include "kit/casual/Highlighter.h"
#include "kit/casual/TutorialCycle.h"
#include "platform/core/Entity.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"

namespace nw {

void HackBubbleSpotlight::LateUpdate() {
    Hackable* device = hackable.Get();
    casual::TutorialCycle* tutorial = cycle.Get();
    if (!device || !tutorial) return;
    if (stepIndex < 0 || stepIndex >= static_cast<int>(tutorial->steps.size())) return;
    HackingUIPanel* panel = device->GetHackingUIPanel();
    if (panel != aimedPanel_.Get()) {
        // Remembered even when null, so a device that drops its panel and later holds the same one
        // again is aimed at and announced anew.
        aimedPanel_ = panel;
        if (panel) {
            Aim(*panel);
            OnBubbleShown.Invoke();
        }
        return;
    }
    // Keep the hand on the button while this step is on, as the panel follows the device.
    casual::TutorialStep& step = tutorial->steps[stepIndex];
    Highlighter* highlighter = Highlighter::Instance.Get();
    if (panel && highlighter && step.pointAt && tutorial->curStepIndex == stepIndex) {
        // A hidden hand stays hidden: this refreshes a hand that is already up.
        if (const UIElement* hand = highlighter->pointingHandUIE.Get(); hand && hand->IsVisible()) {
            highlighter->ShowHand(step.pointAt.Get());
        }
    }
}

void HackBubbleSpotlight::Aim(HackingUIPanel& panel) {
    casual::TutorialStep& step = cycle->steps[stepIndex];
    // Cleared first, so a panel without a bubble or button leaves no target from an earlier panel.
    step.gosToHighlight.clear();
    step.pointAt.Reset();
    UIElement* bubble = panel.GetHackBubble();
    if (!bubble) return;
    step.gosToHighlight.push_back(Ref<Entity>(&bubble->GetEntity()));
    if (Button* button = bubble->GetEntity().GetComponentInChildren<Button>(true)) {
        step.pointAt = button->GetEntity().GetComponent<UIRect>();
    }
}

}  // namespace nw
