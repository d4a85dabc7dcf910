#pragma once
// What a camera flash looks like: a colour faded in to a peak alpha, held, and faded out.
// A value record, copied when passed.

#include "platform/base/Math.h"

namespace nw {

struct FlashData {
    // Overlay colour; its alpha is not used.
    nw::Color Color{1, 1, 1, 1};
    // Peak alpha of the overlay.
    float Power = 1;
    // Seconds to fade in from alpha 0 to Power.
    float ShowDuration = 0;
    // Seconds to hold Power.
    float VisibleDuration = 0;
    // Seconds to fade out to 0.
    float HideDuration = 0;
};

}  // namespace nw
