#pragma once
// One raw pointer event handed from a provider to the input subsystem.

#include "platform/base/Math.h"
#include "platform/input/PointerKind.h"

namespace nw {

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    Vector2 position{0};      // screen pixels, origin bottom-left, y up
    bool hasPosition = true;  // false for an up that keeps the current position
    PointerKind kind = PointerKind::Touch;
};

}  // namespace nw
