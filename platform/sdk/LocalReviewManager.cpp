/*
 * Issues review tokens and checks them at launch. The outcome is fixed when the call is made; the
 * returned operation only delays the moment it counts as done.
 */
#include "platform/sdk/LocalReviewManager.h"

#include "platform/sdk/SdkEventLog.h"
#include "platform/sdk/SdkSettings.h"

namespace nw {

namespace {
// Tokens are unique across managers, so one manager never accepts another's token by chance.
std::uint64_t g_nextToken = 1;
}  // namespace

std::shared_ptr<const ReviewOperation> LocalReviewManager::RequestReviewFlow() {
    const ReviewErrorCode error = SdkSettings::GetReviewRequestError();
    SdkEventLog::Write("review", "RequestReviewFlow", {{"error", ToString(error)}});
    ReviewInfo info;
    if (error == ReviewErrorCode::NoError) {
        // Only a successful request takes a number; after a failed one the id stays 0, which is no
        // token.
        info.id = g_nextToken++;
        issued_.insert(info.id);
    }
    return std::make_shared<ReviewOperation>(SdkSettings::GetReviewDelay(), error, info);
}

std::shared_ptr<const ReviewOperation> LocalReviewManager::LaunchReviewFlow(
    const ReviewInfo& info) {
    ReviewErrorCode error = SdkSettings::GetReviewLaunchError();
    if (!info.IsValid() || !issued_.count(info.id) || used_.count(info.id)) {
        // A bad token overrides the configured launch error.
        error = ReviewErrorCode::InvalidRequest;
    }
    // Spends the token even when the configured error makes the launch fail, so a retry needs a
    // new request.
    if (info.IsValid()) used_.insert(info.id);
    SdkEventLog::Write("review", "LaunchReviewFlow", {{"error", ToString(error)}});
    return std::make_shared<ReviewOperation>(SdkSettings::GetReviewDelay(), error, ReviewInfo{});
}

}  // namespace nw
