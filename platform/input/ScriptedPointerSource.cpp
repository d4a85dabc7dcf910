/*
 * Turns a timed input script into touch events. CollectEvents first emits this frame's step of a
 * running drag, then walks next_ through the script events that are due; a drag event emits only
 * its press and leaves a DragMotion for the following frames. The walk stops at the first event
 * not yet due, so the script must be ordered by time.
 */
#include "platform/input/ScriptedPointerSource.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/input/UiHooks.h"

namespace nw {

namespace {

// Frame times are sums of float steps; a small tolerance keeps "0.5" due in the frame that
// reaches 0.5 s even when rounding lands just below it.
constexpr double kTimeTolerance = 1e-6;

PointerEvent MakeEvent(PointerEvent::Type type, const Vector2& position, bool hasPosition = true) {
    PointerEvent e;
    e.type = type;
    e.position = position;
    e.hasPosition = hasPosition;
    e.kind = PointerKind::Touch;
    return e;
}

}  // namespace

ScriptedPointerSource::ScriptedPointerSource(InputScript script) : script_(std::move(script)) {}

bool ScriptedPointerSource::IsFinished() const {
    return next_ >= script_.GetEvents().size() && !drag_;
}

void ScriptedPointerSource::CollectEvents(double gameTime, std::vector<PointerEvent>& out) {
    using Kind = InputScriptEvent::Kind;
    if (drag_) {
        const DragMotion& d = *drag_;
        // A drag of 0.5 s pressed at 2.0 is at t = 0.2 in the frame at 2.1. A zero duration skips
        // the division and jumps to the end one frame after the press.
        double t = d.duration > 0 ? (gameTime - d.startTime) / d.duration : 1.0;
        t = std::clamp(t, 0.0, 1.0);
        Vector2 p = d.from + (d.to - d.from) * static_cast<float>(t);
        // Set the end point directly, since from + (to - from) can miss it by a rounding error.
        if (t >= 1.0) p = d.to;
        out.push_back(MakeEvent(PointerEvent::Type::Move, p));
        if (t >= 1.0) drag_.reset();
    }
    const auto& events = script_.GetEvents();
    while (next_ < events.size() && events[next_].time <= gameTime + kTimeTolerance) {
        const InputScriptEvent& e = events[next_++];
        // Any later event ends the motion of a drag still running.
        drag_.reset();
        switch (e.kind) {
            case Kind::Down:
                out.push_back(MakeEvent(PointerEvent::Type::Down, e.from));
                break;
            case Kind::Move:
                out.push_back(MakeEvent(PointerEvent::Type::Move, e.from));
                break;
            case Kind::Up:
                out.push_back(MakeEvent(PointerEvent::Type::Up, Vector2(0), false));
                break;
            case Kind::Tap:
                out.push_back(MakeEvent(PointerEvent::Type::Down, e.from));
                // Both halves go out in one batch; the input subsystem holds the release back
                // until the next frame.
                out.push_back(MakeEvent(PointerEvent::Type::Up, e.from));
                break;
            case Kind::TapNamed: {
                std::optional<Vector2> p = UiHooks::ResolveName(e.target);
                if (!p) {
                    Log::Error(fmt::format("{}:{}: no active UI rect named \"{}\" to tap",
                                           script_.GetFileName(), e.line, e.target));
                    // next_ has already moved on, so a tap without a target is reported once and
                    // not retried.
                    break;
                }
                out.push_back(MakeEvent(PointerEvent::Type::Down, *p));
                out.push_back(MakeEvent(PointerEvent::Type::Up, *p));
                break;
            }
            case Kind::Drag:
                out.push_back(MakeEvent(PointerEvent::Type::Down, e.from));
                // Timed from the frame of the press rather than from the event's own time, so a
                // late frame does not skip the start of the motion.
                drag_ = DragMotion{e.from, e.to, e.duration, gameTime};
                break;
        }
    }
}

}  // namespace nw
