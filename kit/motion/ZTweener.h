#pragma once
// Entry point of the tween engine: each factory makes a tween, starts it at once on the one
// persistent player and returns it, so that the caller can chain its delay, easing and
// listeners in the same frame (the tween reads them at the end of that frame). Start values
// are read at the call, not at the actual start.

#include <memory>

#include "kit/motion/ZTweenFloat.h"
#include "kit/motion/ZTweenPlayer.h"
#include "kit/motion/ZTweenQuaternion.h"
#include "kit/motion/ZTweenRect.h"
#include "kit/motion/ZTweenVector3.h"
#include "platform/base/Math.h"
#include "platform/core/Ref.h"

namespace nw {

class Transform;
class UIRect;

class ZTweener {
public:
    // The one player; set by Initialize.
    static inline Ref<ZTweenPlayer> tweenPlayer;

    // Creates the persistent entity "ZTweenPlayer" with its player and stores it in
    // tweenPlayer. Run by the engine in the second start-up phase; the factories also run it
    // when no player is alive (a test engine, or a player that was destroyed).
    static void Initialize();

    // A float from value to target; read CurValue in an onUpdated listener.
    static std::shared_ptr<ZTweenFloat> FloatChange(float value, float target, float duration);
    // trans's local scale from its current value to target.
    static std::shared_ptr<ZTweenVector3> Scale(Transform& trans, const Vector3& target,
                                                float duration);
    // trans's world position from its current value to target.
    static std::shared_ptr<ZTweenVector3> Move(Transform& trans, const Vector3& target,
                                               float duration);
    // trans's local position from its current value to target.
    static std::shared_ptr<ZTweenVector3> MoveLocal(Transform& trans, const Vector3& target,
                                                    float duration);
    // trans's world rotation from its current value to target.
    static std::shared_ptr<ZTweenQuaternion> Rotate(Transform& trans, const Quaternion& target,
                                                    float duration);
    // trans's local rotation from its current value to target.
    static std::shared_ptr<ZTweenQuaternion> RotateLocal(Transform& trans, const Quaternion& target,
                                                         float duration);
    // Carries rt onto targetRT (inert without rt).
    static std::shared_ptr<ZTweenRect> RTAdaptRect(UIRect* rt, UIRect* targetRT, float duration);

    // Forgets the player (tests).
    static void ResetForTesting() { tweenPlayer.Reset(); }

private:
    static void Play(const std::shared_ptr<ZTween>& tween);
};

}  // namespace nw
