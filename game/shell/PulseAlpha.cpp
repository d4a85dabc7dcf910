/*
 * Scales a graphic's alpha each frame by a cosine wave over unscaled time.
 */
#include "game/shell/PulseAlpha.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

namespace nw {

float PulseAlpha::GetAlphaAt(double t) const {
    if (!(period > 0)) return 1;
    const double wave = 0.5 + 0.5 * std::cos(t * 2.0 * 3.14159265358979 / period);
    return static_cast<float>(minAlpha + (1.0 - minAlpha) * wave);
}

void PulseAlpha::Start() {
    if (graphic) fullAlpha_ = graphic->GetColor().a;
}

void PulseAlpha::Update() {
    if (!graphic) return;
    Color c = graphic->GetColor();
    // Multiplies the alpha saved in Start, not the current one, which would shrink frame after
    // frame.
    c.a = fullAlpha_ * GetAlphaAt(Time::GetUnscaledTimeExact());
    graphic->SetColor(c);
}

}  // namespace nw
