#pragma once
// Steers the on-screen joystick from the arrow keys and WASD on desktop. The joystick only
// follows the primary pointer, so held keys become a synthetic drag: a press at a fixed point
// in the lower middle of the screen (where the joystick opens under it), a move from there
// in the keys' direction past the knob's full travel, and a release when the keys let go.

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/window/WindowKey.h"

namespace nw {

class PointerSource;

class KeyboardJoystick {
public:
    // Records a key going down or up. Returns false (and changes nothing) for keys that do
    // not steer.
    bool SetKey(WindowKey key, bool down);
    // Forgets every held key (the drag is released at the next Update).
    void ReleaseAllKeys() { keys_ = 0; }
    // The held keys' direction: x right, y up, length 1 or 0 (opposite keys cancel).
    Vector2 GetDirection() const;
    // True while the synthetic drag holds the pointer down.
    bool IsSteering() const { return steering_; }

    // Once a frame, before the engine's frame: pushes to source what the drag needs for the
    // held keys on a screen of width x height pixels. While pointerHeld (a real mouse button
    // or finger is down) keys wait. A direction change moves the held pointer.
    void Update(PointerSource& source, bool pointerHeld, int width, int height);
    // Ends a running drag at once (a real press is about to take the pointer).
    void Release(PointerSource& source);

    // Where the synthetic press lands on a width x height screen.
    static Vector2 GetPressPoint(int width, int height);

private:
    std::uint8_t keys_ = 0;  // one bit per steering key
    bool steering_ = false;
    Vector2 origin_{0};
    Vector2 target_{0};
};

}  // namespace nw
