/*
 * Each request replaces the running scaling with a new routine that starts from the current scale,
 * so an interrupted scaling continues without a jump.
 */
#include "kit/motion/ScalerMotion.h"

#include "kit/motion/MotionEquations.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nw {

void ScalerMotion::Start() {
    normalScale = GetTransform().GetLocalScale();
}

void ScalerMotion::ScaleToNormal() {
    Scale(normalScale);
}

void ScalerMotion::ScaleToZero() {
    // With a normal scale of (2, 2, 2) and only freezeY set, the target is (0, 2, 0).
    Scale(Vector3(freezeX ? normalScale.x : 0, freezeY ? normalScale.y : 0,
                  freezeZ ? normalScale.z : 0));
}

void ScalerMotion::Scale(const Vector3& scale) {
    StopRoutine(scalingEnum);
    scalingEnum = StartRoutine(Scaling(scale), "Scaling");
}

// The target is taken by value because the routine outlives the temporary that ScaleToZero passes.
Routine ScalerMotion::Scaling(Vector3 target) {
    Transform& trans = GetTransform();
    const Vector3 startScale = trans.GetLocalScale();
    const float start = Time::GetTime();
    const float end = start + scaleDuration;
    while (Time::GetTime() < end) {
        const float e = Clamp01(
            MotionEquations::GetEaseFloat((Time::GetTime() - start) / scaleDuration, easingType));
        trans.SetLocalScale(startScale + (target - startScale) * e);
        co_await NextFrame{};
    }
    trans.SetLocalScale(target);
}

}  // namespace nw
