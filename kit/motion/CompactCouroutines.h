#pragma once
// One frame routine for a common pattern: wait, then report a progress from 0 to 1 once per
// frame over a duration, then complete. It does not ease; callers feed the progress through
// MotionEquations themselves.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace nw {

// A component type without fields; both operations are static.
class CompactCouroutines : public Component {
public:
    // Per-frame action; receives the linear progress t.
    using Execution = std::function<void(float t)>;

    // Starts CompactRoutine(startAfter, duration, ...) on player. The routine stops with
    // player (disabled, destroyed, entity deactivated, or all its routines stopped).
    static void StartCompactRoutine(Component& player, float startAfter, float duration,
                                    Execution execute, std::function<void()> onStart = nullptr,
                                    std::function<void()> onEnd = nullptr);
    // The routine, not started: after startAfter seconds (no wait at all for 0.001 or less)
    // onStart; then execute(0) in that same frame, one rising value below 1 per frame and
    // finally execute(1) followed by onEnd. A duration of 0.001 or less gives execute(1) and
    // onEnd in the start frame; without execute, onEnd follows a plain wait of duration.
    // Stopped early, it makes no further calls. Empty call-backs are skipped.
    static Routine CompactRoutine(float startAfter, float duration, Execution execute,
                                  std::function<void()> onStart = nullptr,
                                  std::function<void()> onEnd = nullptr);
};

}  // namespace nw
