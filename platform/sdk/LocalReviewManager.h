#pragma once
// The review service's stand-in: requests and launches complete after SdkSettings' review
// delay with SdkSettings' configured errors, and each call is recorded (SdkEventLog, kind
// "review": "RequestReviewFlow", "LaunchReviewFlow"). A launch without a valid token, or with
// a token already used, ends in InvalidRequest.

#include <set>

#include "platform/sdk/IReviewManager.h"

namespace nw {

class LocalReviewManager : public IReviewManager {
public:
    std::shared_ptr<const ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

private:
    std::set<std::uint64_t> issued_;
    std::set<std::uint64_t> used_;
};

}  // namespace nw
