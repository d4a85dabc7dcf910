/*
 * Offers the tween factories as free functions that pass their arguments on and return the same
 * tween, already handed to the player, so delay, easing and listeners must still be chained in the
 * same frame. The overloads for a UI rect pass only its transform. ZTweenAdaptRect hands over the
 * rects themselves, because that tween also needs their sizes and pivots.
 */
#include "kit/motion/ZTweenerExtentions.h"

#include "platform/ui/UIRect.h"

namespace nw {

std::shared_ptr<ZTweenFloat> ZTweenChange(float f, float target, float duration) {
    // f is only the start value and is taken by copy, so the caller's variable does not change;
    // the running value is in the tween's CurValue.
    return ZTweener::FloatChange(f, target, duration);
}

std::shared_ptr<ZTweenVector3> ZTweenScale(Transform& trans, const Vector3& target,
                                           float duration) {
    return ZTweener::Scale(trans, target, duration);
}

std::shared_ptr<ZTweenVector3> ZTweenScale(UIRect& rt, const Vector3& target, float duration) {
    // Changes the transform's local scale and leaves the rect's sizeDelta alone.
    return ZTweener::Scale(rt.GetTransform(), target, duration);
}

std::shared_ptr<ZTweenVector3> ZTweenMove(Transform& trans, const Vector3& target, float duration) {
    return ZTweener::Move(trans, target, duration);
}

std::shared_ptr<ZTweenVector3> ZTweenMove(UIRect& rt, const Vector3& target, float duration) {
    return ZTweener::Move(rt.GetTransform(), target, duration);
}

std::shared_ptr<ZTweenVector3> ZTweenMoveLocal(Transform& trans, const Vector3& target,
                                               float duration) {
    return ZTweener::MoveLocal(trans, target, duration);
}

std::shared_ptr<ZTweenVector3> ZTweenMoveLocal(UIRect& rt, const Vector3& target, float duration) {
    return ZTweener::MoveLocal(rt.GetTransform(), target, duration);
}

std::shared_ptr<ZTweenQuaternion> ZTweenRotate(Transform& trans, const Quaternion& target,
                                               float duration) {
    return ZTweener::Rotate(trans, target, duration);
}

std::shared_ptr<ZTweenQuaternion> ZTweenRotate(UIRect& rt, const Quaternion& target,
                                               float duration) {
    return ZTweener::Rotate(rt.GetTransform(), target, duration);
}

std::shared_ptr<ZTweenQuaternion> ZTweenRotateLocal(Transform& trans, const Quaternion& target,
                                                    float duration) {
    return ZTweener::RotateLocal(trans, target, duration);
}

std::shared_ptr<ZTweenQuaternion> ZTweenRotateLocal(UIRect& rt, const Quaternion& target,
                                                    float duration) {
    return ZTweener::RotateLocal(rt.GetTransform(), target, duration);
}

std::shared_ptr<ZTweenRect> ZTweenAdaptRect(UIRect* rt, UIRect* target, float duration) {
    // Null pointers are passed through: the tween then moves nothing but still runs its full
    // duration and raises its events.
    return ZTweener::RTAdaptRect(rt, target, duration);
}

}  // namespace nw
