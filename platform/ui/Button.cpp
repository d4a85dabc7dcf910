#include "platform/ui/Button.h"

#include "platform/core/Entity.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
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
    // Scripted runs are checked against the trace, so every delivered click shows there.
    Trace::Emit(trace_events::Click, {{"entity", GetEntity().GetName()}});
    if (clickSound) UISoundManager::PlayClick();
    OnClick.Invoke();
}

void Button::OnDisable() {
    pressed_ = false;
}

}  // namespace nw
