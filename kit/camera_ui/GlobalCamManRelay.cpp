/*
 * Passes calls on a component to the static GlobalCamMan functions, with flashData supplying the
 * argument for Flash.
 */
#include "kit/camera_ui/GlobalCamManRelay.h"

#include "kit/camera_ui/GlobalCamMan.h"

namespace nw {

void GlobalCamManRelay::ChangeView(ZCameraView* view, float delay, float duration) {
    GlobalCamMan::ChangeView(view, delay, duration);
}

void GlobalCamManRelay::Shake(float power, float duration) {
    GlobalCamMan::Shake(power, duration);
}

void GlobalCamManRelay::Flash() {
    GlobalCamMan::Flash(flashData);
}

}  // namespace nw
