/*
 * Turns ad actions into the static strings that LocalAnalyticsSdk puts in its ad records.
 */
#include "platform/sdk/AdAction.h"

namespace nw {

const char* ToString(AdAction action) {
    switch (action) {
        case AdAction::Undefined:
            return "Undefined";
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Request:
            return "Request";
        case AdAction::Loaded:
            return "Loaded";
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return "Undefined";
}

}  // namespace nw
