#pragma once
// The description of one consumable currency, a data asset such as "coins".

#include <string>

#include "platform/core/Asset.h"

namespace nw {

class ConsumableData : public Asset {
public:
    // Key of the consumable ("coins"); names its preference-store balance.
    std::string ID;
    // Name shown to the player.
    std::string DisplayName;
    // Name of the icon sprite.
    std::string Icon;
    // Balance before anything was stored.
    float StartingValue = 0;
    // Recharging settings; no operation of the kit reads them yet.
    bool IsRechargeable = false;
    float ChargingDuration = 0;
    float ChargeAmount = 0;
    // The balance never grows above MaximumAmount when IsCapped is set.
    bool IsCapped = false;
    float MaximumAmount = 0;
};

}  // namespace nw
