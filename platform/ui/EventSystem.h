#pragma once
// Pointer-over-UI questions, answered by the current UI subsystem from the pointer as read
// at the start of the frame. Without a UI subsystem every answer is false.

namespace nw {

class EventSystem {
public:
    // A UI subsystem is running.
    static bool HasCurrent();
    // A mouse pointer is over a UI raycast target (always false for a touch pointer).
    static bool IsPointerOverGameObject();
    // The touch fingerId (0 for the primary pointer) is over a UI raycast target.
    static bool IsPointerOverGameObject(int fingerId);
    // True when the mouse pointer is over UI, or a touch that began in this frame is; a
    // touch that began earlier does not count. False without a UI subsystem.
    static bool IsPointerOverUI();
};

}  // namespace nw
