/*
 * Runs the joystick from one pointer, in screen pixels. Start sizes the rects and works out the
 * knob's travel; Update then opens the joystick on a press, sends the limited offset while it is
 * held, and sends zero on release. isActive_ gates input, while beingController_ marks a touch in
 * progress.
 */
#include "kit/camera_ui/Joystick.h"

#include <fmt/format.h>

#include "kit/utilities/ZHelper.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace nw {

void Joystick::Activate() {
    isActive_ = true;
}

void Joystick::Deactivate() {
    if (!isActive_) return;
    // A touch cut short sends zero, so listeners do not keep the last offset.
    if (beingController_) {
        HideJoystick();
        SendValue(Vector3(0));
    }
    isActive_ = false;
}

void Joystick::ShowJoystick(const Vector3& pos) {
    beingController_ = true;
    joystickStartPos = pos;
    const Vector2 p(pos);
    // The base first: the knob lies below it, so placing the base moves the knob too.
    if (joystickRT) joystickRT->SetScreenPosition(p);
    if (stickRT) stickRT->SetScreenPosition(p);
    if (joystickRT) joystickRT->GetEntity().SetActive(true);
}

void Joystick::HideJoystick() {
    beingController_ = false;
    if (joystickRT) joystickRT->GetEntity().SetActive(false);
}

void Joystick::Start() {
    if (activateOnStart) isActive_ = true;
    if (!joystickRT || !stickRT) {
        Log::Error(fmt::format("Joystick on \"{}\": joystickRT and stickRT must both be set.",
                               GetEntity().GetPath()));
    }
    const Vector2 center(0.5f, 0.5f);
    if (joystickRT) {
        joystickRT->SetAnchors(center, center);
        joystickRT->GetEntity().SetActive(false);
    }
    if (stickRT) stickRT->SetAnchors(center, center);

    Canvas* canvas = myCanvas ? myCanvas.Get() : Canvas::FindFor(GetEntity());
    scaleFactor = canvas ? canvas->GetScaleFactor() : 1.0f;
    // With the default fractions, a 1000-pixel screen and scale factor 2, a is 250 and b 125
    // pixels, giving sizes of 125 and 62.5 canvas units.
    const float a = joystickSizeToScreenWidth * static_cast<float>(Screen::GetWidth());
    const float b = stickSizeToJoystick * a;
    joystickSize = a / scaleFactor;
    stickSize = b / scaleFactor;
    if (joystickRT) joystickRT->SetSize(Vector2(joystickSize, joystickSize));
    if (stickRT) stickRT->SetSize(Vector2(stickSize, stickSize));
    // Stays in pixels, like the pointer. The first term brings the knob's edge to the base's edge;
    // a stickOutDistance of 0.5 lets its centre get there.
    stickMaxDistance = (a - b) * 0.5f + b * stickOutDistance;
}

void Joystick::Update() {
    if (!isActive_) return;
    if (beingController_) {
        if (Input::GetPointerUp()) {
            HideJoystick();
            SendValue(Vector3(0));
            return;
        }
        Vector3 v = Input::GetMousePosition() - joystickStartPos;
        v.z = 0;
        const float length = glm::length(v);
        // Scaling the whole vector keeps its direction: (60, 80) with a limit of 50 becomes (30,
        // 40) and is sent as (0.6, 0.8).
        if (length > stickMaxDistance && length > 0) v *= stickMaxDistance / length;
        if (stickRT) stickRT->SetScreenPosition(Vector2(joystickStartPos + v));
        // A joystick sized to nothing has no travel; it reports zero rather than dividing by 0.
        SendValue(stickMaxDistance > 0 ? v / stickMaxDistance : Vector3(0));
        return;
    }
    if (Input::GetPointerDown() && (!ignoreClicksOverObjects || !ZHelper::IsPointerOverUI())) {
        // This frame sends no value; the first follows in the next Update.
        ShowJoystick(Input::GetMousePosition());
    }
}

}  // namespace nw
