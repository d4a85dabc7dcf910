/*
 * Turns pointer drags into one movement event per frame, measured against a captured screen size.
 */
#include "kit/camera_ui/DragMove.h"

#include "kit/utilities/ZHelper.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace nw {

namespace {

// A screen that reports no size gives no movement instead of an infinite one.
float Fraction(float delta, float size) {
    return size > 0 ? delta / size : 0.0f;
}

}  // namespace

void DragMove::ChangeControlableState(bool on) {
    isControlable = on;
    // Captured here and not in Update, so call this again after the screen changes size.
    screenSize =
        Vector2(static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight()));
}

void DragMove::Update() {
    if (!isControlable) return;
    const Vector2 pointer = Input::GetPointerPosition();
    if (active) {
        // On a screen 1000 pixels wide with sensitivity 2, a move of 50 pixels to the right
        // reports x = 0.1.
        const Vector3 movement(Fraction(pointer.x - lastPointerPos.x, screenSize.x) * sensitivity,
                               Fraction(pointer.y - lastPointerPos.y, screenSize.y) * sensitivity,
                               0.0f);
        OnValueChange.Invoke(movement);
        lastPointerPos = pointer;
        if (Input::GetPointerUp()) active = false;
        return;
    }
    if (Input::GetPointerDown() && !ZHelper::IsPointerOverUI()) {
        active = true;
        lastPointerPos = pointer;
    }
}

}  // namespace nw
