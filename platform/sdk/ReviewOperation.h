#pragma once
// An asynchronous request to the store review service. It completes after a delay of unscaled
// time; a frame routine waits on a named WaitUntil([op] { return op->IsDone(); }) (g++ 12
// destroys a capturing lambda written inside the co_await expression itself twice).

#include "platform/sdk/ReviewErrorCode.h"
#include "platform/sdk/ReviewInfo.h"

namespace nw {

class ReviewOperation {
public:
    // Completes delaySeconds from now with error (NoError for success) and, for a successful
    // request, info.
    ReviewOperation(float delaySeconds, ReviewErrorCode error, ReviewInfo info);

    // True once the operation has completed; the results below are final from then on.
    bool IsDone() const;
    // The error it ended with (NoError on success); meaningful once done.
    ReviewErrorCode GetError() const { return error_; }
    // The token of a successful review-flow request; invalid otherwise.
    const ReviewInfo& GetResult() const { return info_; }

private:
    double doneAt_;
    ReviewErrorCode error_;
    ReviewInfo info_;
};

}  // namespace nw
