#pragma once
// A UI button. A click is a press and a release of the pointer that both land on this
// button: the topmost raycast target under the pointer must belong to it (be on its entity
// or below it, with no other button in between) at the press and again at the release.
// The UI subsystem delivers presses and releases.

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"

namespace nw {

class Button : public Component {
public:
    // Only an interactable button takes presses and clicks.
    bool interactable = true;
    // A click also asks the UI sound manager for the click sound.
    bool clickSound = true;
    // Tints a renderer applies to the button's graphic in each state.
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Raised on every click, after the click sound request.
    GameEvent OnClick;

    void SetInteractable(bool on);
    bool IsInteractable() const { return interactable; }
    // Held down by the pointer, and the pointer is still over the button.
    bool IsPressed() const { return pressed_; }
    // The tint for the current state (disabled, pressed or normal).
    Color GetTintColor() const;
    // Clicks the button as the pointer would: nothing unless it is interactable and active.
    void Click();

    // Set by the UI subsystem while the pointer holds the button.
    void SetPressedState(bool pressed) { pressed_ = pressed; }

    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace nw
