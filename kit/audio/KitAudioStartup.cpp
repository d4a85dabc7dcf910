/*
 * Registers the audio types at once but leaves the two players' initialisers to the start-up
 * phase, so the types exist before the players set up their pools.
 */
#include "kit/audio/KitAudioStartup.h"

#include "kit/audio/KitAudioTypes.h"
#include "kit/audio/MusicPlayer.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/core/Startup.h"

namespace nw {

void RegisterKitAudioStartup() {
    RegisterKitAudioTypes();
    Startup::Register(StartupPhase::BeforeFirstScene, "SFXPlayer.Initialize",
                      &SFXPlayer::Initialize);
    Startup::Register(StartupPhase::BeforeFirstScene, "MusicPlayer.Initialize",
                      &MusicPlayer::Initialize);
}

}  // namespace nw
