/*
 * Keeps two opposing scale motions on one transform apart by stopping the running one before the
 * other plays.
 */
#include "kit/motion/ScaleMotionControl.h"

#include "platform/core/Entity.h"

namespace nw {

void ScaleMotionControl::Awake() {
    showMotion.Initialize(*this, GetTransform());
    hideMotion.Initialize(*this, GetTransform());
    if (startVisible) {
        Show(true);
    } else {
        Hide(true);
    }
}

void ScaleMotionControl::Show(bool immediate) {
    // Comes before Play because an inactive host cannot run the animated routine.
    if (!GetEntity().IsActiveSelf()) GetEntity().SetActive(true);
    if (hideMotion.IsPlaying()) hideMotion.Stop();
    showMotion.Play(immediate);
    isVisible = true;
}

void ScaleMotionControl::Hide(bool immediate) {
    if (showMotion.IsPlaying()) showMotion.Stop();
    // Starts from the current scale, so an interrupted show shrinks from where it stopped.
    hideMotion.Play(immediate);
    isVisible = false;
}

void ScaleMotionControl::SwitchVisibility(bool immediate) {
    if (isVisible) {
        Hide(immediate);
    } else {
        Show(immediate);
    }
}

}  // namespace nw
