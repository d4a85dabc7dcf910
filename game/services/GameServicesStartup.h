#pragma once
// Hooks the publisher services into the engine's start-up.

namespace nw {

// Registers the game/services types, then phase one "RemoteConfig.LoadSettingsAsset". Safe
// to call again (the start-up list keeps the first).
void RegisterGameServicesStartup();

}  // namespace nw
