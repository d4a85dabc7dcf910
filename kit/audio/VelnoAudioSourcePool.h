#pragma once
// A pool of VelnoAudioSources: the sound-effects and music players keep their sources in one
// each, under a holder that survives scene loads.

#include <functional>
#include <string>

#include "kit/audio/VelnoAudioSource.h"
#include "kit/utilities/DynamicPool.h"

namespace nw {

class VelnoAudioSourcePool : public DynamicPool<VelnoAudioSource> {
public:
    // Creates the persistent holder named holderName with one source, makes the pool grow from
    // it without limit, calls prepare on that source and on every source grown later, and
    // initialises the pool.
    void SetUp(const std::string& holderName, std::function<void(VelnoAudioSource&)> prepare);
};

}  // namespace nw
