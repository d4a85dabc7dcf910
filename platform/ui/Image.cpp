/*
 * Rejects non-finite fills before clamping, since std::clamp would pass NaN through.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace nw {

void Image::SetFillAmount(float amount) {
    if (!std::isfinite(amount)) return;
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace nw
