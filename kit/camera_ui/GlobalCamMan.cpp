/*
 * Holds the three camera request events and passes each static call to its event; a request made
 * before Initialize is dropped, not queued.
 */
#include "kit/camera_ui/GlobalCamMan.h"

#include "kit/camera_ui/ZCameraView.h"

namespace nw {

void GlobalCamMan::Initialize() {
    // Making the events again would lose the listeners already connected to them.
    if (initialized) return;
    OnChangeView = std::make_unique<CamChangeViewEvent>();
    OnShake = std::make_unique<CamShakeEvent>();
    OnFlash = std::make_unique<CamFlashEvent>();
    initialized = true;
}

void GlobalCamMan::ChangeView(ZCameraView* view, float delay, float duration,
                              std::function<void()> onReachedView) {
    if (OnChangeView) OnChangeView->Invoke(view, delay, duration, std::move(onReachedView));
}

void GlobalCamMan::Shake(float power, float duration) {
    if (OnShake) OnShake->Invoke(power, duration);
}

void GlobalCamMan::Flash(const FlashData& data) {
    if (OnFlash) OnFlash->Invoke(data);
}

}  // namespace nw
