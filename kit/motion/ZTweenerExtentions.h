#pragma once
// The ZTweener factories as free functions with the target first; each forwards to the
// factory named beside it. The UI rect forms act on the rect's transform.

#include <memory>

#include "kit/motion/ZTweener.h"

namespace nw {

class Transform;
class UIRect;

// ZTweener::FloatChange(f, target, duration).
std::shared_ptr<ZTweenFloat> ZTweenChange(float f, float target, float duration);
// ZTweener::Scale(trans, target, duration).
std::shared_ptr<ZTweenVector3> ZTweenScale(Transform& trans, const Vector3& target, float duration);
std::shared_ptr<ZTweenVector3> ZTweenScale(UIRect& rt, const Vector3& target, float duration);
// ZTweener::Move(trans, target, duration).
std::shared_ptr<ZTweenVector3> ZTweenMove(Transform& trans, const Vector3& target, float duration);
std::shared_ptr<ZTweenVector3> ZTweenMove(UIRect& rt, const Vector3& target, float duration);
// ZTweener::MoveLocal(trans, target, duration).
std::shared_ptr<ZTweenVector3> ZTweenMoveLocal(Transform& trans, const Vector3& target,
                                               float duration);
std::shared_ptr<ZTweenVector3> ZTweenMoveLocal(UIRect& rt, const Vector3& target, float duration);
// ZTweener::Rotate(trans, target, duration).
std::shared_ptr<ZTweenQuaternion> ZTweenRotate(Transform& trans, const Quaternion& target,
                                               float duration);
std::shared_ptr<ZTweenQuaternion> ZTweenRotate(UIRect& rt, const Quaternion& target,
                                               float duration);
// ZTweener::RotateLocal(trans, target, duration).
std::shared_ptr<ZTweenQuaternion> ZTweenRotateLocal(Transform& trans, const Quaternion& target,
                                                    float duration);
std::shared_ptr<ZTweenQuaternion> ZTweenRotateLocal(UIRect& rt, const Quaternion& target,
                                                    float duration);
// ZTweener::RTAdaptRect(rt, target, duration).
std::shared_ptr<ZTweenRect> ZTweenAdaptRect(UIRect* rt, UIRect* target, float duration);

}  // namespace nw
