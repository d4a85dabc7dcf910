#pragma once
// A UI image: a sprite (by name) tinted with the graphic's colour, optionally only partly
// filled (progress bars, radial timers).

#include <string>

#include "platform/ui/Graphic.h"

namespace nw {

class Image : public Graphic {
public:
    // Name of the sprite asset; empty draws a plain rectangle in the colour.
    std::string sprite;
    // Part of the image drawn, 0..1.
    float fillAmount = 1;

    void SetSprite(std::string name) { sprite = std::move(name); }
    const std::string& GetSprite() const { return sprite; }
    // Sets the fill, clamped to 0..1 (a non-finite value is ignored).
    void SetFillAmount(float amount);
    float GetFillAmount() const { return fillAmount; }
};

}  // namespace nw
