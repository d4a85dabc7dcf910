#pragma once
// The settings asset of the remote configuration (level-data type "RemoteConfigSettings",
// under the resource folder "Publisher Settings"): the remote variables the game declares,
// with their types and defaults. Start-up hands them to RemoteConfig.

#include <vector>

#include "game/services/RemoteConfig.h"
#include "platform/core/Asset.h"

namespace nw {

class RemoteConfigSettingsAsset : public Asset {
public:
    // The declared variables, in order.
    std::vector<RemoteConfig::RemoteConfigValuesClass> remoteValArray;
};

}  // namespace nw
