#pragma once
// The analytics service's stand-in: records design events (kind "design"), ad events (kind
// "ad", named "<action>:<type>:<placement>") and the custom dimension (kind "dimension", named
// by its value) through SdkEventLog. Events sent before it is initialised are recorded at
// once, as the real SDK queues them.

#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/LocalSdkHandle.h"

namespace nw {

class LocalAnalyticsSdk : public IAnalyticsSdk {
public:
    // Starts initialising now.
    LocalAnalyticsSdk() : clock_(SdkId::Analytics) {}

    const char* GetName() const override { return clock_.GetName(); }
    bool IsInitialized() const override { return clock_.IsInitialized(); }
    void NewDesignEvent(const std::string& eventName) override;
    void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                    const std::string& placement) override;
    void SetCustomDimension01(const std::string& dimension) override;
    const std::string& GetCustomDimension01() const override { return dimension01_; }

private:
    LocalSdkHandle clock_;
    std::string dimension01_;
};

}  // namespace nw
