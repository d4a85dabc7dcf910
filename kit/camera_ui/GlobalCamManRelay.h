#pragma once
// Lets level data raise GlobalCamMan's requests (a static hub that data cannot name): a
// button's click can change the view, shake or flash the scene's ZCamera through it.

#include "kit/camera_ui/FlashData.h"
#include "platform/core/Component.h"

namespace nw {

class ZCameraView;

class GlobalCamManRelay : public Component {
public:
    // What Flash() sends.
    FlashData flashData;

    // GlobalCamMan::ChangeView(view, delay, duration) without a call-back.
    void ChangeView(ZCameraView* view, float delay, float duration);
    // GlobalCamMan::Shake(power, duration).
    void Shake(float power, float duration);
    // GlobalCamMan::Flash(flashData).
    void Flash();
};

}  // namespace nw
