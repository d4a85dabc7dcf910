#pragma once
// A pool of VelnoAudioSources: the players keep their sources in one each.

#include "kit/audio/VelnoAudioSource.h"
#include "kit/utilities/DynamicPool.h"

namespace nw {

// A DynamicPool of VelnoAudioSource with nothing added.
class VelnoAudioSourcePool : public DynamicPool<VelnoAudioSource> {};

}  // namespace nw
