/*
 * Reads and writes a balance directly in the preference store under a key built from the data's
 * ID, so records with the same ID share one balance.
 */
#include "kit/casual/Consumable.h"

#include "platform/prefs/Prefs.h"

namespace nw {

std::string Consumable::GetUnitsKey(const std::string& id) {
    return "CONSUMABLE_" + id + "_UNITS";
}

float Consumable::GetUnits() const {
    const ConsumableData* data = Data.Get();
    if (!data) return 0;
    return Prefs::GetFloat(GetUnitsKey(data->ID), data->StartingValue);
}

void Consumable::SetUnits(float units) {
    if (const ConsumableData* data = Data.Get()) Prefs::SetFloat(GetUnitsKey(data->ID), units);
}

}  // namespace nw
