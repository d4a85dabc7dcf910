#pragma once
// The primary pointer (the mouse, or the first touch) as read at the start of the current
// frame by the current InputSubsystem. Positions are screen pixels, origin bottom-left, y
// up. Without an input subsystem the pointer is up at (0, 0).

#include "platform/base/Math.h"
#include "platform/input/PointerKind.h"
#include "platform/input/Touch.h"

namespace nw {

class Input {
public:
    // Where the pointer is (its last position when up).
    static Vector2 GetPointerPosition();
    // The pointer position as a 3-vector with z = 0.
    static Vector3 GetMousePosition();
    // The pointer went down in this frame.
    static bool GetPointerDown();
    // The pointer went up in this frame.
    static bool GetPointerUp();
    // The pointer is down (from its press frame up to the frame before its release).
    static bool IsPointerHeld();
    // The press of this frame landed on a UI raycast target.
    static bool IsPointerDownOverUI();
    // The device that moved the pointer last.
    static PointerKind GetPointerKind();

    // 1 while the pointer is held and in the frame it went up, else 0.
    static int GetTouchCount();
    // Touch index 0: finger 0 with its phase; any other index gives a Canceled touch with
    // finger -1.
    static Touch GetTouch(int index);

    // Button 0 is the primary pointer; other buttons are never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
};

}  // namespace nw
