/*
 * Passes one show or hide request on to a list of elements and remembers it, so that visibility
 * comes from the last request, or from the elements before there was one. The total times are
 * maxima, not sums, because the elements are started together.
 */
#include "platform/ui/UIElementGroup.h"

#include <algorithm>

namespace nw {

void UIElementGroup::Show() {
    Show(false);
}
void UIElementGroup::Hide() {
    Hide(false);
}

void UIElementGroup::Show(bool instant) {
    // Set before the loop, so call-backs raised by the elements already read the new state.
    visible_ = 1;
    // A copy: showing may wake elements whose call-backs edit the list.
    std::vector<Ref<UIElement>> list = elements;
    for (const Ref<UIElement>& e : list) {
        if (e) e->Show(instant);
    }
}

void UIElementGroup::Hide(bool instant) {
    visible_ = 0;
    std::vector<Ref<UIElement>> list = elements;
    for (const Ref<UIElement>& e : list) {
        if (e) e->Hide(instant);
    }
}

bool UIElementGroup::IsVisible() const {
    if (visible_ >= 0) return visible_ == 1;
    bool any = false;
    for (const Ref<UIElement>& e : elements) {
        if (!e) continue;
        if (!e->IsVisible()) return false;
        any = true;
    }
    return any;
}

float UIElementGroup::GetTotalShowingTime() const {
    float t = 0;
    for (const Ref<UIElement>& e : elements) {
        if (e) t = std::max(t, e->GetTotalShowingTime());
    }
    return t;
}

float UIElementGroup::GetTotalHidingTime() const {
    float t = 0;
    for (const Ref<UIElement>& e : elements) {
        if (e) t = std::max(t, e->GetTotalHidingTime());
    }
    return t;
}

}  // namespace nw
