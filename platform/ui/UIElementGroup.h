#pragma once
// A group of show/hide elements shown and hidden together, e.g. a whole screen.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIElement.h"

namespace nw {

class UIElementGroup : public Component {
public:
    // The elements; destroyed ones are skipped.
    std::vector<Ref<UIElement>> elements;

    // Shows every element with its animation (or at once); the group becomes visible.
    void Show();
    void Show(bool instant);
    // Hides every element with its animation (or at once); the group becomes invisible.
    void Hide();
    void Hide(bool instant);
    void ShowInstant() { Show(true); }
    void HideInstant() { Hide(true); }
    // The last request; before any, true when it has elements and all of them are visible.
    bool IsVisible() const;
    // The longest total showing time among the elements (0 without elements).
    float GetTotalShowingTime() const;
    // The longest total hiding time among the elements (0 without elements).
    float GetTotalHidingTime() const;

private:
    int visible_ = -1;  // -1 until the first Show or Hide
};

}  // namespace nw
