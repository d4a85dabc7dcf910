/*
 * Registers the types first, then hooks in LoadSettingsAsset, which later searches the loaded
 * assets for a RemoteConfigSettingsAsset.
 */
#include "game/services/GameServicesStartup.h"

#include "game/services/GameServicesTypes.h"
#include "game/services/RemoteConfig.h"
#include "platform/core/Startup.h"

namespace nw {

void RegisterGameServicesStartup() {
    RegisterGameServicesTypes();
    Startup::Register(StartupPhase::AfterCodeLoaded, "RemoteConfig.LoadSettingsAsset",
                      &RemoteConfig::LoadSettingsAsset);
}

}  // namespace nw
