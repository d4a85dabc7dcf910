#pragma once
// Shows and hides its entity by scaling it: a show motion (typically to the normal scale)
// and a hide motion (typically to zero), at most one of them running.

#include "kit/motion/ScaleMotion.h"
#include "platform/core/Component.h"

namespace nw {

class ScaleMotionControl : public Component {
public:
    // Shown (at once) when the component is created; hidden at once otherwise.
    bool startVisible = false;
    // Played by Show and by Hide.
    ScaleMotion showMotion;
    ScaleMotion hideMotion;
    // The last request: true after Show, false after Hide.
    bool isVisible = false;

    // Activates the entity if needed, stops a running hide and plays the show motion.
    void Show(bool immediate);
    // Stops a running show and plays the hide motion; the entity stays active.
    void Hide(bool immediate);
    // Hide when visible, Show otherwise.
    void SwitchVisibility(bool immediate);
    bool IsVisible() const { return isVisible; }

    // Initialises both motions on this component and its transform, then shows or hides
    // at once by startVisible.
    void Awake() override;
};

}  // namespace nw
