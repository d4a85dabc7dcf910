/*
 * Builds a pool from one source under a persistent holder and sets up how later sources are
 * prepared.
 */
#include "kit/audio/VelnoAudioSourcePool.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"

namespace nw {

void VelnoAudioSourcePool::SetUp(const std::string& holderName,
                                 std::function<void(VelnoAudioSource&)> prepare) {
    Entity& holder = Entity::Create(holderName);
    DontDestroyOnLoad(holder);
    Entity& unit = Entity::Create("AudioSource", &holder);
    unit.AddComponent<AudioSource>()->SetPlayOnAwake(false);
    auto* source = unit.AddComponent<VelnoAudioSource>();
    Construct({Ref<VelnoAudioSource>(source)}, Ref<Entity>(&holder), true, 0, false);
    // The first source exists before the listener below is added, so it is prepared by hand; the
    // listener keeps its own copy of prepare.
    prepare(*source);
    OnNewUnitCreated.AddListener([prepare](VelnoAudioSource* created) {
        if (created) prepare(*created);
    });
    Initialize();
}

}  // namespace nw
