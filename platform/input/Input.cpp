/*
 * Answers the static pointer queries from the state of the current InputSubsystem, which changes
 * only in its OnFrameBegin, so repeated calls within a frame agree. Mouse and touch calls are two
 * views of the same single pointer.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSubsystem.h"

namespace nw {

namespace {
// The static default state stands in when no subsystem is current, so callers need no null check.
const PointerState& State() {
    static const PointerState none;
    InputSubsystem* s = InputSubsystem::GetCurrent();
    return s ? s->GetState() : none;
}
}  // namespace

Vector2 Input::GetPointerPosition() {
    return State().position;
}
Vector3 Input::GetMousePosition() {
    return Vector3(State().position, 0);
}
bool Input::GetPointerDown() {
    return State().down;
}
bool Input::GetPointerUp() {
    return State().up;
}
bool Input::IsPointerHeld() {
    return State().held;
}
bool Input::IsPointerDownOverUI() {
    return State().downOverUi;
}
PointerKind Input::GetPointerKind() {
    return State().kind;
}

int Input::GetTouchCount() {
    const PointerState& s = State();
    return s.held || s.up ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    Touch t;
    const PointerState& s = State();
    if (index != 0 || !(s.held || s.up)) return t;
    t.fingerId = 0;
    t.position = s.position;
    t.deltaPosition = s.delta;
    // The press is tested before movement because delta can be nonzero in that frame, spanning the
    // jump from the pointer's last position.
    if (s.down) {
        t.phase = TouchPhase::Began;
    } else if (s.up) {
        t.phase = TouchPhase::Ended;
    } else {
        t.phase = s.delta != Vector2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    return t;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().down;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().up;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().held;
}

}  // namespace nw
