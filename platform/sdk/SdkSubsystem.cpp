/*
 * Ties the SDKs to the engine's frame loop; the lookup before Start keeps a repeat install from
 * replacing SDKs already in use.
 */
#include "platform/sdk/SdkSubsystem.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/Sdks.h"

namespace nw {

void SdkSubsystem::OnFrameBegin() {
    Sdks::Tick();
}

SdkSubsystem& InstallSdks(Engine& engine) {
    if (SdkSubsystem* existing = engine.GetSubsystem<SdkSubsystem>()) return *existing;
    Sdks::Start();
    return engine.AddSubsystem(std::make_unique<SdkSubsystem>());
}

}  // namespace nw
