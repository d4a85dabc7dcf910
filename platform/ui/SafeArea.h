#pragma once
// Fits its rect to the screen's safe area (away from notches and rounded corners) by setting
// its anchors, for a rect directly below a canvas. Applied when it is enabled and by the UI
// subsystem whenever the screen size or safe area changes.

#include "platform/core/Component.h"
#include "platform/ui/Rect2D.h"

namespace nw {

class SafeArea : public Component {
public:
    // Sets the anchors from the current safe area (nothing without a UIRect here).
    void Apply();
    // Applies only when the screen or its safe area changed since the last Apply.
    void ApplyIfChanged();

    void OnEnable() override;

private:
    Rect2D applied_{-1, -1, -1, -1};
    Vector2 appliedScreen_{-1, -1};
};

}  // namespace nw
