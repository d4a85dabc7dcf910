#pragma once
// What happened to an ad, as the analytics service's ad events name it.

namespace nw {

enum class AdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6,
};

// The action's name, e.g. "RewardReceived".
const char* ToString(AdAction action);

}  // namespace nw
