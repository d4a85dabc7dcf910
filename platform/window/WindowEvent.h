#pragma once
// One input or window event, already converted to engine conventions.

#include "platform/base/Math.h"
#include "platform/input/PointerKind.h"
#include "platform/window/WindowKey.h"

namespace nw {

// An event of the game window. Pointer positions are drawable pixels, origin bottom-left, y up;
// Resized carries the new drawable size in position; KeyDown is not repeated while a key is held.
struct WindowEvent {
    enum class Type { Quit, PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Resized };
    Type type = Type::Quit;
    Vector2 position{0, 0};
    PointerKind kind = PointerKind::Mouse;
    WindowKey key = WindowKey::Other;
};

}  // namespace nw
