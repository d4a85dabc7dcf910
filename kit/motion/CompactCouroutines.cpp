#include "kit/motion/CompactCouroutines.h"

#include <utility>

#include "kit/motion/Yielders.h"
#include "platform/core/Time.h"

namespace nw {

namespace {
// Delays and durations up to this count as none, so that float noise never costs a frame.
constexpr float kThreshold = 0.001f;
}  // namespace

void CompactCouroutines::StartCompactRoutine(Component& player, float startAfter, float duration,
                                             Execution execute, std::function<void()> onStart,
                                             std::function<void()> onEnd) {
    player.StartRoutine(CompactRoutine(startAfter, duration, std::move(execute), std::move(onStart),
                                       std::move(onEnd)));
}

// The parameters are by value: the coroutine frame keeps its own copies of the call-backs
// for as long as it lives.
Routine CompactCouroutines::CompactRoutine(float startAfter, float duration, Execution execute,
                                           std::function<void()> onStart,
                                           std::function<void()> onEnd) {
    if (startAfter > kThreshold) co_await Yielders::GetWaitForSeconds(startAfter);
    if (onStart) onStart();

    if (duration <= kThreshold) {
        if (execute) execute(1.0f);
        if (onEnd) onEnd();
        co_return;
    }
    if (!execute) {
        co_await Yielders::GetWaitForSeconds(duration);
        if (onEnd) onEnd();
        co_return;
    }

    const float start = Time::GetTime();
    for (float now = start; now < start + duration; now = Time::GetTime()) {
        execute((now - start) / duration);
        co_await NextFrame{};
    }
    execute(1.0f);
    if (onEnd) onEnd();
}

}  // namespace nw
