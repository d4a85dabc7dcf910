/*
 * Forwards each analytics call straight to SdkEventLog; only the custom dimension is also kept,
 * for GetCustomDimension01.
 */
#include "platform/sdk/LocalAnalyticsSdk.h"

#include "platform/sdk/SdkEventLog.h"

namespace nw {

void LocalAnalyticsSdk::NewDesignEvent(const std::string& eventName) {
    SdkEventLog::Write("design", eventName);
}

void LocalAnalyticsSdk::NewAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                                   const std::string& placement) {
    // For example, Show, RewardedVideo and placement "shop" give "Show:RewardedVideo:shop"; the ad
    // SDK's name appears only in the fields.
    const std::string name = std::string(ToString(action)) + ":" + ToString(type) + ":" + placement;
    SdkEventLog::Write("ad", name,
                       {{"adAction", ToString(action)},
                        {"adType", ToString(type)},
                        {"adSdkName", adSdkName},
                        {"placement", placement}});
}

void LocalAnalyticsSdk::SetCustomDimension01(const std::string& dimension) {
    // Design and ad records do not include this value.
    dimension01_ = dimension;
    SdkEventLog::Write("dimension", dimension, {{"slot", 1}});
}

}  // namespace nw
