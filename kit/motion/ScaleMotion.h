#pragma once
// A one-shot motion that scales a transform to a target local scale. The scale is not
// clamped, so Back and Elastic easings overshoot the target before settling on it.

#include "kit/motion/MotionBase.h"
#include "platform/base/Math.h"

namespace nw {

class Transform;

class ScaleMotion : public MotionBase {
public:
    // The local scale to reach.
    Vector3 TargetScale{1};
    // The transform it scales; set by Initialize, valid while the player lives (the owner
    // passes a transform of the player's own entity).
    Transform* transform = nullptr;

    ScaleMotion() = default;
    ScaleMotion(float delay, float duration, EasingType motionType,
                bool motionTargetIsObjectInitialValue, const Vector3& targetScale);

    // player = motionPlayer, transform = motionTransform; with
    // MotionTargetIsObjectInitialValue the target becomes the current local scale.
    void Initialize(Component& motionPlayer, Transform& motionTransform);
    // The base Play; then immediate sets the target scale at once, otherwise the scaling
    // routine starts on player (after Delay, when above 0) and ends exactly on the target.
    bool Play(bool immediate) override;

private:
    Routine Scaling();
};

}  // namespace nw
