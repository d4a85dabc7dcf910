/*
 * Fits a centred portrait view into a window by integer pixels.
 */
#include "app/GameViewport.h"

#include <cmath>

namespace nw {

GameViewport GameViewport::ForWindow(int windowWidth, int windowHeight) {
    GameViewport v{0, 0, windowWidth, windowHeight};
    if (windowWidth <= windowHeight || windowHeight <= 0) return v;
    // A 1920 by 1080 window gives 607.5, rounded to 608, and x 656.
    v.width = static_cast<int>(std::lround(windowHeight * 9.0 / 16.0));
    if (v.width < 1) v.width = 1;
    v.x = (windowWidth - v.width) / 2;
    return v;
}

}  // namespace nw
