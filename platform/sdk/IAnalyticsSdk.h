#pragma once
// The analytics service SDK: named design events, ad events and custom dimension 1.

#include <string>

#include "platform/sdk/AdAction.h"
#include "platform/sdk/AdType.h"
#include "platform/sdk/ISdkHandle.h"

namespace nw {

class IAnalyticsSdk : public ISdkHandle {
public:
    // Sends a design event with the given colon-separated name.
    virtual void NewDesignEvent(const std::string& eventName) = 0;
    // Sends an ad event: what happened, the ad's kind, the ad SDK's name and the placement.
    virtual void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                            const std::string& placement) = 0;
    // Sets custom dimension 1, carried by later events.
    virtual void SetCustomDimension01(const std::string& dimension) = 0;
    // The current custom dimension 1 (empty until set).
    virtual const std::string& GetCustomDimension01() const = 0;
};

}  // namespace nw
