/*
 * Carries one UI rect onto another. The constructor captures the start placement, and each Scrub
 * blends from that capture instead of the last step, so the result depends on t and not on how
 * many steps came before. The target's position, scale and rotation are read live, while its size
 * and the pivot offset stay as captured.
 */
#include "kit/motion/ZTweenRect.h"

#include "platform/core/Transform.h"
#include "platform/ui/UIRect.h"

namespace nw {

ZTweenRect::ZTweenRect(UIRect* myRT, UIRect* targetRT, float duration) {
    this->duration = duration;
    // Without a target there is nothing to capture either; the tween then changes nothing.
    if (!myRT || !targetRT) return;
    this->myRT = myRT;
    this->targetRT = targetRT;
    targetSize = targetRT->GetSize();
    startSizeDelta = myRT->sizeDelta;
    const Transform& t = myRT->GetTransform();
    startPosition = t.GetPosition();
    startLocalScale = t.GetLocalScale();
    startRotation = t.GetRotation();
    const float s = t.GetLossyScale().x;
    // With pivot x 0.5 against 0, a target 200 wide and s = 2, x becomes 0.5 * 200 * 2 = 200 world
    // units.
    positionDiff = Vector3((myRT->pivot.x - targetRT->pivot.x) * targetSize.x * s,
                           (myRT->pivot.y - targetRT->pivot.y) * targetSize.y * s, 0);
}

void ZTweenRect::Scrub(float t) {
    UIRect* rect = myRT.Get();
    UIRect* target = targetRT.Get();
    if (!rect || !target) return;
    rect->SetSizeDelta(startSizeDelta + (targetSize - startSizeDelta) * t);
    Transform& mine = rect->GetTransform();
    const Transform& theirs = target->GetTransform();
    mine.SetPosition(startPosition + (theirs.GetPosition() + positionDiff - startPosition) * t);
    mine.SetLocalScale(startLocalScale + (theirs.GetLocalScale() - startLocalScale) * t);
    mine.SetRotation(Nlerp(startRotation, theirs.GetRotation(), t));
}

}  // namespace nw
