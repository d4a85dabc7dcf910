/*
 * Scales a transform once, either at once or through a frame routine on the player. Initialize has
 * to come first, since it supplies the player and the transform. The base Play stops the previous
 * routine before a new one starts, and the routine clears isPlaying when it finishes.
 */
#include "kit/motion/ScaleMotion.h"

#include <utility>

#include "kit/motion/MotionEquations.h"
#include "kit/motion/Yielders.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nw {

ScaleMotion::ScaleMotion(float delay, float duration, EasingType motionType,
                         bool motionTargetIsObjectInitialValue, const Vector3& targetScale)
    : MotionBase(delay, duration, std::move(motionType), motionTargetIsObjectInitialValue),
      TargetScale(targetScale) {}

void ScaleMotion::Initialize(Component& motionPlayer, Transform& motionTransform) {
    player = &motionPlayer;
    transform = &motionTransform;
    // Captures the scale as it stands at this call, so a later Initialize may pick up a different
    // target.
    if (MotionTargetIsObjectInitialValue) TargetScale = motionTransform.GetLocalScale();
    // A copied motion (a cloned template) must not carry the original's running state.
    isPlaying = false;
    motionEnumerator = {};
    isInitialized = true;
}

bool ScaleMotion::Play(bool immediate) {
    if (!MotionBase::Play(immediate)) return false;
    if (immediate) {
        if (transform) transform->SetLocalScale(TargetScale);
        return true;
    }
    Component* host = player.Get();
    if (!host || !transform) {
        // The base has already set the flag, and no routine will run to clear it.
        isPlaying = false;
        return true;
    }
    motionEnumerator = host->StartRoutine(Scaling(), "ScaleMotion");
    // A host that is not active cannot run it: nothing plays then.
    if (!motionEnumerator.IsValid()) isPlaying = false;
    return true;
}

Routine ScaleMotion::Scaling() {
    if (Delay > 0) co_await Yielders::GetWaitForSeconds(Delay);
    const float start = Time::GetTime();
    const float end = start + Duration;
    // Read after the delay, so a scale changed during the wait becomes the starting point.
    const Vector3 startScale = transform->GetLocalScale();
    while (Time::GetTime() < end) {
        const float e =
            MotionEquations::GetEaseFloat((Time::GetTime() - start) / Duration, MotionType);
        transform->SetLocalScale(startScale + (TargetScale - startScale) * e);
        co_await NextFrame{};
    }
    // The last frame rarely falls exactly on the end time; this also covers a Duration of 0.
    transform->SetLocalScale(TargetScale);
    isPlaying = false;
}

}  // namespace nw
