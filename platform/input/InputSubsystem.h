#pragma once
// Reads the primary pointer at the start of each frame from its provider and keeps the
// frame's PointerState, which the Input facade reports. A frame takes at most one press:
// events after a press, and a press after a release, wait for the next frame, so a press
// and its release never land in the same frame.

#include <memory>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/input/PointerProvider.h"
#include "platform/input/PointerState.h"

namespace nw {

class InputSubsystem final : public Subsystem {
public:
    // Becomes the current input subsystem (the one Input reports) until destroyed.
    InputSubsystem();
    ~InputSubsystem() override;
    InputSubsystem(const InputSubsystem&) = delete;
    InputSubsystem& operator=(const InputSubsystem&) = delete;

    // The most recently created input subsystem still alive, or nullptr.
    static InputSubsystem* GetCurrent();

    // Takes ownership of the provider (nullptr: no input); returns it.
    PointerProvider* SetProvider(std::unique_ptr<PointerProvider> provider);
    PointerProvider* GetProvider() const { return provider_.get(); }

    // Frame step 1: collects the due events and folds them into this frame's state.
    void OnFrameBegin() override;
    // The pointer as read at the start of the current frame.
    const PointerState& GetState() const { return state_; }

private:
    std::unique_ptr<PointerProvider> provider_;
    std::vector<PointerEvent> pending_;
    PointerState state_;
    InputSubsystem* previous_ = nullptr;
};

}  // namespace nw
