#pragma once
// A tween that carries one UI rect onto another: size, world position, local scale and world
// rotation. The target is read afresh at every step, so a moving target is followed.

#include "kit/motion/ZTween.h"
#include "platform/base/Math.h"
#include "platform/core/Ref.h"

namespace nw {

class UIRect;

class ZTweenRect : public ZTween {
public:
    // The rect moved; none makes the tween inert.
    Ref<UIRect> myRT;
    // The rect moved onto.
    Ref<UIRect> targetRT;
    // The target's width and height at construction.
    Vector2 targetSize{0};
    // myRT's placement at construction.
    Vector2 startSizeDelta{0};
    Vector3 startPosition{0};
    Vector3 startLocalScale{1};
    Quaternion startRotation{1, 0, 0, 0};
    // World offset that puts myRT's pivot where the two rects coincide despite their pivots.
    Vector3 positionDiff{0};

    // Captures both rects' placements now; without myRT (or targetRT) only duration is set.
    ZTweenRect(UIRect* myRT, UIRect* targetRT, float duration);

    // Blends myRT from its start placement to the target's current one at t, not clamped.
    // Does nothing when either rect is gone.
    void Scrub(float t) override;
};

}  // namespace nw
