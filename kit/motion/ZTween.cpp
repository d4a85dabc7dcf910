#include "kit/motion/ZTween.h"

#include <utility>

#include "kit/motion/MotionEquations.h"
#include "kit/motion/Yielders.h"
#include "platform/core/Time.h"

namespace nw {

namespace {
// Delays up to this are none, so that float noise never costs a wait.
constexpr float kDelayThreshold = 0.01f;
}  // namespace

Routine ZTween::Tweening() {
    return Play(shared_from_this());
}

// The routine holds the tween: the player may forget it while its last events run.
Routine ZTween::Play(std::shared_ptr<ZTween> self) {
    ZTween& tween = *self;
    // Lets the caller's chained settings of this frame take effect before they are read.
    co_await Yielders::EndOfFrame();
    if (tween.delay > kDelayThreshold) co_await Yielders::GetWaitForSeconds(tween.delay);

    const float startTime = Time::GetTime();
    const float endTime = startTime + tween.duration;
    tween.onActualStart.Invoke();
    while (!tween.terminated_) {
        const float now = Time::GetTime();
        if (now < endTime) {
            tween.Scrub(MotionEquations::GetEaseFloat((now - startTime) / tween.duration,
                                                      tween.easingType));
            tween.onUpdated.Invoke();
            co_await NextFrame{};
        } else {
            tween.Scrub(1.0f);
            tween.onUpdated.Invoke();
            // A listener of the last update may have terminated the tween.
            if (!tween.terminated_) tween.onCompleted.Invoke();
            co_return;
        }
    }
}

ZTween& ZTween::SetDelay(float value) {
    delay = value;
    return *this;
}

ZTween& ZTween::SetEasingType(EasingType value) {
    easingType = std::move(value);
    return *this;
}

ZTween& ZTween::SetOnActualStart(std::function<void()> action) {
    onActualStart.AddListener(std::move(action));
    return *this;
}

ZTween& ZTween::SetOnUpdated(std::function<void()> action) {
    onUpdated.AddListener(std::move(action));
    return *this;
}

ZTween& ZTween::SetOnCompleted(std::function<void()> action) {
    onCompleted.AddListener(std::move(action));
    return *this;
}

ZTween& ZTween::SetOnTerminated(std::function<void()> action) {
    onTerminated.AddListener(std::move(action));
    return *this;
}

void ZTween::Terminate() {
    // Stopping the routine may drop the last other holder while the event still runs.
    const std::shared_ptr<ZTween> keep = weak_from_this().lock();
    terminated_ = true;
    onTerminated.Invoke();
}

}  // namespace nw
