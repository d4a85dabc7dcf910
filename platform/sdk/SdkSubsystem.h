#pragma once
// Runs the outside SDKs' due call-backs at the start of every frame, before the game's own
// updates, and its installation into an engine.

#include "platform/core/Subsystem.h"

namespace nw {

class Engine;

class SdkSubsystem final : public Subsystem {
public:
    // Frame step 1: Sdks::Tick.
    void OnFrameBegin() override;
};

// Starts the SDK stand-ins (their initialisation delays run from now) and adds an
// SdkSubsystem to engine; with one already there, returns it and starts nothing.
SdkSubsystem& InstallSdks(Engine& engine);

}  // namespace nw
