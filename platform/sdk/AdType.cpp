/*
 * Turns ad types into static strings, which become the middle part of an ad record's name.
 */
#include "platform/sdk/AdType.h"

namespace nw {

const char* ToString(AdType type) {
    switch (type) {
        case AdType::Undefined:
            return "Undefined";
        case AdType::Video:
            return "Video";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Playable:
            return "Playable";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::OfferWall:
            return "OfferWall";
        case AdType::Banner:
            return "Banner";
    }
    // A number cast to AdType without a matching enumerator ends here.
    return "Undefined";
}

}  // namespace nw
