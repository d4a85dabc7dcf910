/*
 * Timing and sound helpers for devices, without any state of their own.
 */
#include "game/hacking/DeviceMotion.h"

#include <algorithm>

#include "kit/audio/SFXPlayer.h"
#include "kit/motion/MotionEquations.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Random.h"

namespace nw::device_detail {

float EasedFraction(float startTime, float duration, float now) {
    // Also keeps the division below from a zero duration.
    if (duration <= 0) return 1;
    // A move begun at 10 lasting 2 has t 0.5 at time 11, eased to 0.25.
    const float t = (now - startTime) / duration;
    return std::clamp(MotionEquations::EaseIn(t, 2), 0.0f, 1.0f);
}

void PlayRandomClip(const std::vector<Ref<AudioClip>>& clips, float volume) {
    if (clips.empty()) return;
    const int index = Random::Range(0, static_cast<int>(clips.size()));
    SFXPlayer::Play(clips[index].Get(), volume, 1, 0, 0, false);
}

}  // namespace nw::device_detail
