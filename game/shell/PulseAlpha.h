#pragma once
// Breathes a graphic's alpha between minAlpha and its full alpha, on real time so it goes on
// while play is paused ("Tap to play", the alarm's vignette).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Graphic;

class PulseAlpha : public Component {
public:
    Ref<Graphic> graphic;
    // Seconds of one breath.
    float period = 1.4f;
    // The lowest alpha, as a share of the full one.
    float minAlpha = 0.35f;

    // The share of the full alpha at run time t seconds.
    float GetAlphaAt(double t) const;

    // Takes the graphic's alpha as the full one.
    void Start() override;
    void Update() override;

private:
    float fullAlpha_ = 1;
};

}  // namespace nw
