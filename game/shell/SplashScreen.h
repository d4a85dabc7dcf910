#pragma once
// The splash scene's card: the game's title and a loading bar that fills as the publisher
// suite's SDKs report that they are initialised, eased so it never jumps back.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Image;

class SplashScreen : public Component {
public:
    // The bar's fill image (its fill amount shows the progress).
    Ref<Image> bar;
    // How fast the bar catches up with the progress, in fills per second.
    float fillSpeed = 4;

    // Share of the suite's SDKs that are initialised, 0..1.
    static float GetStartupProgress();

    void Start() override;
    void Update() override;
};

}  // namespace nw
