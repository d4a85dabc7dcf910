#include "platform/input/InputSubsystem.h"

#include "platform/core/Time.h"
#include "platform/input/UiHooks.h"

namespace nw {

namespace {
InputSubsystem* g_current = nullptr;
}

InputSubsystem::InputSubsystem() {
    previous_ = g_current;
    g_current = this;
}

InputSubsystem::~InputSubsystem() {
    if (g_current == this) g_current = previous_;
}

InputSubsystem* InputSubsystem::GetCurrent() {
    return g_current;
}

PointerProvider* InputSubsystem::SetProvider(std::unique_ptr<PointerProvider> provider) {
    provider_ = std::move(provider);
    return provider_.get();
}

void InputSubsystem::OnFrameBegin() {
    const Vector2 previous = state_.position;
    state_.down = false;
    state_.up = false;
    state_.downOverUi = false;
    if (provider_) provider_->CollectEvents(Time::GetUnscaledTimeExact(), pending_);

    std::size_t used = 0;
    for (; used < pending_.size(); ++used) {
        const PointerEvent& e = pending_[used];
        if (e.type == PointerEvent::Type::Down && !state_.held) {
            // A press after this frame's release waits, so each frame shows one change.
            if (state_.up) break;
            state_.held = true;
            state_.down = true;
            state_.position = e.position;
            state_.kind = e.kind;
            state_.downOverUi = UiHooks::IsOverUi(e.position);
            // The press frame reports the press position; what follows waits a frame.
            ++used;
            break;
        }
        if (e.type == PointerEvent::Type::Up && state_.held) {
            state_.held = false;
            state_.up = true;
        }
        // A move, a press while held or a release while up only moves the pointer.
        if (e.hasPosition) state_.position = e.position;
        state_.kind = e.kind;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    state_.delta = state_.position - previous;
}

}  // namespace nw
