/*
 * Shared guard and bookkeeping of the one-shot motions: Play and Stop both check initialisation,
 * then end the running routine, and only then set isPlaying.
 */
#include "kit/motion/MotionBase.h"

#include <utility>

#include "platform/base/Log.h"

namespace nw {

MotionBase::MotionBase(float delay, float duration, EasingType motionType,
                       bool motionTargetIsObjectInitialValue)
    : Delay(delay),
      Duration(duration),
      MotionType(std::move(motionType)),
      MotionTargetIsObjectInitialValue(motionTargetIsObjectInitialValue) {}

bool MotionBase::CheckInitialized() const {
    // Reported, not thrown: a call from a level-data listener must not take the game down.
    if (!isInitialized) Log::Error("Motion was not initialized.");
    return isInitialized;
}

void MotionBase::StopRunning() {
    if (Component* host = player.Get()) host->StopRoutine(motionEnumerator);
    // Cleared even when the player is gone, so a later call has no stale handle to stop.
    motionEnumerator = {};
}

bool MotionBase::Play(bool immediate) {
    if (!CheckInitialized()) return false;
    StopRunning();
    // An immediate play starts no routine that could clear the flag later.
    isPlaying = !immediate;
    return true;
}

bool MotionBase::Stop() {
    if (!CheckInitialized()) return false;
    StopRunning();
    isPlaying = false;
    return true;
}

}  // namespace nw
