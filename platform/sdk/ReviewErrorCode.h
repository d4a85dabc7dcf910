#pragma once
// The store review service's error codes.

namespace nw {

enum class ReviewErrorCode {
    NoError = 0,
    StoreNotFound = 1,
    ErrorRequestingFlow = 2,
    ErrorLaunchingFlow = 3,
    InvalidRequest = 4,
};

// The code's name, e.g. "ErrorRequestingFlow".
const char* ToString(ReviewErrorCode code);

}  // namespace nw
