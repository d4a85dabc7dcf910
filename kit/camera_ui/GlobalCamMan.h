#pragma once
// A static hub through which any code asks the scene's ZCamera to change view, shake or
// flash without holding a reference to it. The first ZCamera creates the events; they live
// for the whole run. Main thread only.

#include <functional>
#include <memory>

#include "kit/camera_ui/FlashData.h"
#include "platform/core/GameEvent.h"

namespace nw {

class ZCameraView;

// A change-view request: the view, a delay, a duration and a call-back for when it is reached.
using CamChangeViewEvent = GameEventT<ZCameraView*, float, float, std::function<void()>>;
// A shake request: power and duration.
using CamShakeEvent = GameEventT<float, float>;
// A flash request.
using CamFlashEvent = GameEventT<FlashData>;

class GlobalCamMan {
public:
    // The events; null until Initialize.
    static inline std::unique_ptr<CamChangeViewEvent> OnChangeView;
    static inline std::unique_ptr<CamShakeEvent> OnShake;
    static inline std::unique_ptr<CamFlashEvent> OnFlash;
    // The events exist.
    static inline bool initialized = false;

    // Creates the three events, once.
    static void Initialize();
    // Raise the matching event with the arguments; nothing before Initialize.
    static void ChangeView(ZCameraView* view, float delay, float duration,
                           std::function<void()> onReachedView = nullptr);
    static void Shake(float power, float duration);
    static void Flash(const FlashData& data);
};

}  // namespace nw
