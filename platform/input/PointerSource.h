#pragma once
// Pointer provider for real front ends: the window layer pushes events as they arrive and
// the input subsystem takes them at the start of the next frame.

#include <vector>

#include "platform/input/PointerProvider.h"

namespace nw {

class PointerSource final : public PointerProvider {
public:
    // Queues a press at position (screen pixels, origin bottom-left, y up).
    void PushDown(const Vector2& position, PointerKind kind = PointerKind::Touch);
    // Queues a movement to position.
    void PushMove(const Vector2& position, PointerKind kind = PointerKind::Touch);
    // Queues a release at position.
    void PushUp(const Vector2& position, PointerKind kind = PointerKind::Touch);
    // Hands over every queued event, oldest first, and empties the queue.
    void CollectEvents(double gameTime, std::vector<PointerEvent>& out) override;

private:
    void Push(PointerEvent::Type type, const Vector2& position, PointerKind kind);
    std::vector<PointerEvent> queue_;
};

}  // namespace nw
