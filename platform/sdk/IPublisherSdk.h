#pragma once
// The publisher's SDK suite: progress calls, the debug overlay and log, and handles on the
// suite's other SDKs.

#include <optional>
#include <string>

#include "platform/sdk/ISdkHandle.h"
#include "platform/sdk/SdkId.h"

namespace nw {

class IPublisherSdk {
public:
    virtual ~IPublisherSdk() = default;
    // The game has started.
    virtual void GameStarted() = 0;
    // A level has started; score is optional.
    virtual void LevelStarted(int level, int attempt, std::optional<int> score) = 0;
    // A level was completed; score and reward are optional.
    virtual void LevelCompleted(int level, int attempt, std::optional<int> score,
                                std::optional<int> reward) = 0;
    // Shows the debug overlay; installModeOverride forces the SDK's install mode.
    virtual void ShowDebugOverlay(bool installModeOverride) = 0;
    virtual void HideDebugOverlay() = 0;
    virtual bool IsDebugOverlayShown() const = 0;
    // Writes message to the SDK's debug log (the engine's log, as given).
    virtual void DebugLog(const std::string& message) = 0;
    // The handle on one of the suite's SDKs; valid while the suite lives.
    virtual ISdkHandle& GetSdk(SdkId id) = 0;
};

}  // namespace nw
