#pragma once
// Shared pieces of the hackable devices: the guard or character behind a collider, a random
// clip of a list, and the ease-in fraction of a timed move.

#include <vector>

#include "platform/core/Ref.h"

namespace nw {

class AudioClip;
class Collider;

namespace device_detail {

// The fraction of a move started at startTime lasting duration, eased in (t squared) and
// clamped to [0, 1]; 1 once the time is up or for durations of 0 or less.
float EasedFraction(float startTime, float duration, float now);
// Plays one clip of clips, chosen uniformly at random, at volume (nothing for an empty list).
void PlayRandomClip(const std::vector<Ref<AudioClip>>& clips, float volume);

}  // namespace device_detail
}  // namespace nw
