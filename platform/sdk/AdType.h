#pragma once
// The kind of an ad, as the analytics service's ad events name it.

namespace nw {

enum class AdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
};

// The type's name, e.g. "RewardedVideo".
const char* ToString(AdType type);

}  // namespace nw
