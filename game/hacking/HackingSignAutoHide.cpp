/*
 * Times a sign from the frame it turns visible and hides it afterwards.
 */
#include "game/hacking/HackingSignAutoHide.h"

#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/ui/UIElement.h"

namespace nw {

void HackingSignAutoHide::Update() {
    UIElement* el = element ? element.Get() : GetEntity().GetComponent<UIElement>();
    if (!el) return;
    const bool visible = el->IsVisible();
    if (visible && !wasVisible_) shownAt_ = Time::GetTimeExact();
    wasVisible_ = visible;
    // With a total showing time of 0.4 s and visibleTime 0.6, Hide comes 1 s after the sign
    // appeared.
    if (visible && Time::GetTimeExact() - shownAt_ >= el->GetTotalShowingTime() + visibleTime) {
        el->Hide();
    }
}

}  // namespace nw
