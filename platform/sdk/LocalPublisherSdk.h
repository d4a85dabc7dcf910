#pragma once
// The publisher suite's stand-in: records its progress and overlay calls (SdkEventLog, kind
// "publisher") and hands out the suite's SDK handles. The ad-mediation and analytics handles
// are the Sdks access point's SDKs, so every part of the game sees one initialisation state.

#include "platform/sdk/IPublisherSdk.h"
#include "platform/sdk/LocalSdkHandle.h"

namespace nw {

class LocalPublisherSdk : public IPublisherSdk {
public:
    // The social and attribution SDKs start initialising now.
    LocalPublisherSdk();

    void GameStarted() override;
    void LevelStarted(int level, int attempt, std::optional<int> score) override;
    void LevelCompleted(int level, int attempt, std::optional<int> score,
                        std::optional<int> reward) override;
    void ShowDebugOverlay(bool installModeOverride) override;
    void HideDebugOverlay() override;
    bool IsDebugOverlayShown() const override { return overlayShown_; }
    void DebugLog(const std::string& message) override;
    ISdkHandle& GetSdk(SdkId id) override;

private:
    LocalSdkHandle social_;
    LocalSdkHandle attribution_;
    bool overlayShown_ = false;
};

}  // namespace nw
