/*
 * Names review error codes; SdkSettings compares these strings with its settings file, so changing
 * one changes the accepted spelling.
 */
#include "platform/sdk/ReviewErrorCode.h"

namespace nw {

const char* ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
    }
    // For a number that matches no enumerator.
    return "Unknown";
}

}  // namespace nw
