/*
 * Places the object between two entities for the inherited cycle, writing only the enabled parts
 * of its placement.
 */
#include "kit/motion/TransToTransMotion.h"

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"

namespace nw {

void TransToTransMotion::OnEnable() {
    // Done even when playWhenEnabled is false; scale and rotation stay as they are until the first
    // ApplyMotion.
    if (Entity* a = pointA.Get()) GetTransform().SetPosition(a->GetTransform().GetPosition());
    ObjectMotion::OnEnable();
}

void TransToTransMotion::ApplyMotion(float t, bool inverted) {
    Entity* a = pointA.Get();
    Entity* b = pointB.Get();
    if (!a || !b) return;
    const Transform& from = (inverted ? b : a)->GetTransform();
    const Transform& to = (inverted ? a : b)->GetTransform();
    // Clamping stops Back and Elastic easings from carrying the object past either point.
    const float k = Clamp01(t);
    Transform& mine = GetTransform();
    if (controlPosition) {
        mine.SetPosition(from.GetPosition() + (to.GetPosition() - from.GetPosition()) * k);
    }
    if (controlScale) {
        mine.SetLocalScale(from.GetLocalScale() + (to.GetLocalScale() - from.GetLocalScale()) * k);
    }
    if (controlRotation) mine.SetRotation(Slerp(from.GetRotation(), to.GetRotation(), k));
}

}  // namespace nw
