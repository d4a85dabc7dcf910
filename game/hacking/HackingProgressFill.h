#pragma once
// Draws a hacking panel's bar: the image's fill follows how far the bar's show/hide element
// is shown, so the element's show animation fills the bar.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Image;
class UIElement;

class HackingProgressFill : public Component {
public:
    // The filled image (this entity's when none).
    Ref<Image> image;
    // The element whose shown amount is the fill (this entity's when none).
    Ref<UIElement> element;

    // Sets the fill at once, so a bar shown again never flashes its old fill.
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply();
};

}  // namespace nw
