#include "platform/sdk/ReviewOperation.h"

#include "platform/core/Time.h"

namespace nw {

ReviewOperation::ReviewOperation(float delaySeconds, ReviewErrorCode error, ReviewInfo info)
    : doneAt_(Time::GetUnscaledTimeExact() + (delaySeconds > 0 ? delaySeconds : 0)),
      error_(error),
      info_(error == ReviewErrorCode::NoError ? info : ReviewInfo{}) {}

bool ReviewOperation::IsDone() const {
    // The same hair of tolerance as the other stand-in clocks.
    return Time::GetUnscaledTimeExact() + 1e-6 >= doneAt_;
}

}  // namespace nw
