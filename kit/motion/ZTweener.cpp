/*
 * Builds tweens, wires them to what they change and hands them to the one player, which is created
 * when none is alive. The transform factories read the start value, add a listener that copies
 * CurValue into the transform after each step, and then play the tween. That listener is added
 * before the tween is returned, so it precedes the listeners the caller chains on.
 */
#include "kit/motion/ZTweener.h"

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"

namespace nw {

namespace {

// The transform-writing listener belongs to the transform's entity: once the entity is
// destroyed the tween runs on but writes nothing.
template <class Apply>
void WriteOnUpdate(ZTween& tween, Transform& trans, Apply apply) {
    // The captured reference stays usable only while the entity lives, so the entity must be the
    // listener's owner.
    tween.onUpdated.AddListener(&trans.GetEntity(), [&trans, apply] { apply(trans); });
}

}  // namespace

void ZTweener::Initialize() {
    Entity& entity = Entity::Create("ZTweenPlayer");
    tweenPlayer = entity.AddComponent<ZTweenPlayer>();
}

void ZTweener::Play(const std::shared_ptr<ZTween>& tween) {
    // A Ref to a destroyed player tests false, so a new player replaces it here.
    if (!tweenPlayer) Initialize();
    if (ZTweenPlayer* player = tweenPlayer.Get()) player->PlayTween(tween);
}

std::shared_ptr<ZTweenFloat> ZTweener::FloatChange(float value, float target, float duration) {
    auto tween = std::make_shared<ZTweenFloat>(value, target, duration);
    Play(tween);
    return tween;
}

std::shared_ptr<ZTweenVector3> ZTweener::Scale(Transform& trans, const Vector3& target,
                                               float duration) {
    auto tween = std::make_shared<ZTweenVector3>(trans.GetLocalScale(), target, duration);
    // The listener is stored inside the tween itself, so a raw pointer cannot outlive it; a shared
    // pointer would form a cycle that keeps the tween alive for good.
    ZTweenVector3* raw = tween.get();
    WriteOnUpdate(*tween, trans, [raw](Transform& t) { t.SetLocalScale(raw->CurValue); });
    Play(tween);
    return tween;
}

std::shared_ptr<ZTweenVector3> ZTweener::Move(Transform& trans, const Vector3& target,
                                              float duration) {
    // The start is fixed here, before any delay. If x is 0 now and something moves it to 5 during
    // the delay, the tween still blends from 0 and overwrites the 5.
    auto tween = std::make_shared<ZTweenVector3>(trans.GetPosition(), target, duration);
    ZTweenVector3* raw = tween.get();
    WriteOnUpdate(*tween, trans, [raw](Transform& t) { t.SetPosition(raw->CurValue); });
    Play(tween);
    return tween;
}

std::shared_ptr<ZTweenVector3> ZTweener::MoveLocal(Transform& trans, const Vector3& target,
                                                   float duration) {
    auto tween = std::make_shared<ZTweenVector3>(trans.GetLocalPosition(), target, duration);
    ZTweenVector3* raw = tween.get();
    // Written in the parent's space, so the object keeps following a moving parent, whereas Move
    // sets a world position at each step.
    WriteOnUpdate(*tween, trans, [raw](Transform& t) { t.SetLocalPosition(raw->CurValue); });
    Play(tween);
    return tween;
}

std::shared_ptr<ZTweenQuaternion> ZTweener::Rotate(Transform& trans, const Quaternion& target,
                                                   float duration) {
    auto tween = std::make_shared<ZTweenQuaternion>(trans.GetRotation(), target, duration);
    ZTweenQuaternion* raw = tween.get();
    WriteOnUpdate(*tween, trans, [raw](Transform& t) { t.SetRotation(raw->CurValue); });
    Play(tween);
    return tween;
}

std::shared_ptr<ZTweenQuaternion> ZTweener::RotateLocal(Transform& trans, const Quaternion& target,
                                                        float duration) {
    auto tween = std::make_shared<ZTweenQuaternion>(trans.GetLocalRotation(), target, duration);
    ZTweenQuaternion* raw = tween.get();
    WriteOnUpdate(*tween, trans, [raw](Transform& t) { t.SetLocalRotation(raw->CurValue); });
    Play(tween);
    return tween;
}

std::shared_ptr<ZTweenRect> ZTweener::RTAdaptRect(UIRect* rt, UIRect* targetRT, float duration) {
    // No listener is needed, because ZTweenRect writes to its rect inside Scrub.
    auto tween = std::make_shared<ZTweenRect>(rt, targetRT, duration);
    Play(tween);
    return tween;
}

}  // namespace nw
