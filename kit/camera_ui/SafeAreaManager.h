#pragma once
// Fits UI rects to the screen's safe area (away from notches and rounded corners), once,
// when created: each rect's anchors become the safe area's share of the canvas. Later
// changes of the safe area (a rotation of the screen) are not followed. Sits on the entity
// of a canvas.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Canvas;
class UIRect;

class SafeAreaManager : public Component {
public:
    // The rects to fit.
    std::vector<Ref<UIRect>> safeAreaTransforms;
    // An editor aid; the game does not use them.
    bool fakeNotchInEditor = false;
    float fakeNotchSize = 0.05f;
    // The canvas on this entity (found when created).
    Ref<Canvas> canvas;

    // Finds the canvas and sets the anchors of every rect in safeAreaTransforms.
    void Awake() override;
};

}  // namespace nw
