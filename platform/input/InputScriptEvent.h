#pragma once
// One line of an input script (see docs/playing.md).

#include <string>

#include "platform/base/Math.h"

namespace nw {

struct InputScriptEvent {
    enum class Kind { Down, Move, Up, Tap, TapNamed, Drag };
    double time = 0;  // game seconds since the run started
    Kind kind = Kind::Move;
    Vector2 from{0};      // down, move, tap: the position; drag: the start
    Vector2 to{0};        // drag: the end
    double duration = 0;  // drag: seconds from start to end
    std::string target;   // tap @NAME: the entity name
    int line = 0;         // line in the script file, from 1
};

}  // namespace nw
