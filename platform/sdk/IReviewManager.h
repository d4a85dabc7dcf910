#pragma once
// The store's in-app review service, reached through a review manager.

#include <memory>

#include "platform/sdk/ReviewInfo.h"
#include "platform/sdk/ReviewOperation.h"

namespace nw {

class IReviewManager {
public:
    virtual ~IReviewManager() = default;
    // Asks for a review-info token; the operation completes later with it or an error.
    virtual std::shared_ptr<const ReviewOperation> RequestReviewFlow() = 0;
    // Shows the rating dialog with a token from RequestReviewFlow; completes later with an
    // error code (NoError on success).
    virtual std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace nw
