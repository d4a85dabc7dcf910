/*
 * Supplies the scale blend for the inherited cycle and remembers a normal scale independent of
 * both end points.
 */
#include "kit/motion/ScaleToScaleMotion.h"

#include "platform/core/Transform.h"

namespace nw {

void ScaleToScaleMotion::Awake() {
    if (!initialized) Initialize();
}

void ScaleToScaleMotion::Initialize() {
    normalLocalScale = GetTransform().GetLocalScale();
    initialized = true;
}

void ScaleToScaleMotion::ApplyMotion(float t, bool inverted) {
    const Vector3& from = inverted ? scaleB : scaleA;
    const Vector3& to = inverted ? scaleA : scaleB;
    GetTransform().SetLocalScale(from + (to - from) * Clamp01(t));
}

void ScaleToScaleMotion::GoToNormalState() {
    // When nothing was recorded yet, this records the current scale, so the call leaves it
    // unchanged.
    if (!initialized) Initialize();
    GetTransform().SetLocalScale(normalLocalScale);
}

}  // namespace nw
