/*
 * Copies an element's shown amount into an image's fill on enable and in each LateUpdate, and does
 * nothing unless both the image and the element are found.
 */
#include "game/hacking/HackingProgressFill.h"

#include "platform/core/Entity.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIElement.h"

namespace nw {

void HackingProgressFill::OnEnable() {
    Apply();
}

void HackingProgressFill::LateUpdate() {
    Apply();
}

void HackingProgressFill::Apply() {
    Image* img = image ? image.Get() : GetEntity().GetComponent<Image>();
    const UIElement* el = element ? element.Get() : GetEntity().GetComponent<UIElement>();
    if (img && el) img->SetFillAmount(el->GetShownAmount());
}

}  // namespace nw
