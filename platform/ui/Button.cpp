#include "platform/ui/Button.h"

#include "platform/ui/UISoundManager.h"

namespace nw {

void Button::SetInteractable(bool on) {
    interactable = on;
    if (!on) pressed_ = false;
}

Color Button::GetTintColor() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    if (clickSound) UISoundManager::PlayClick();
    OnClick.Invoke();
}

void Button::OnDisable() {
    pressed_ = false;
}

}  // namespace nw
