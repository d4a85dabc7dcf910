/*
 * Buffers pushed pointer events in arrival order until CollectEvents appends them to the caller's
 * vector and empties the buffer, so an event is handed over once. Nothing here locks, so pushing
 * and collecting must not overlap on different threads.
 */
#include "platform/input/PointerSource.h"

namespace nw {

void PointerSource::PushDown(const Vector2& position, PointerKind kind) {
    Push(PointerEvent::Type::Down, position, kind);
}

void PointerSource::PushMove(const Vector2& position, PointerKind kind) {
    Push(PointerEvent::Type::Move, position, kind);
}

void PointerSource::PushUp(const Vector2& position, PointerKind kind) {
    Push(PointerEvent::Type::Up, position, kind);
}

void PointerSource::Push(PointerEvent::Type type, const Vector2& position, PointerKind kind) {
    PointerEvent e;
    e.type = type;
    e.position = position;
    e.kind = kind;
    queue_.push_back(e);
}

void PointerSource::CollectEvents(double, std::vector<PointerEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace nw
