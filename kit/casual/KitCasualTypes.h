#pragma once
// Registration of the casual kit's reflected types: consumable data, records, bars, the
// manager, the increase animation's tuning record and the pool of icon units.

namespace nw {

// Registers every type of kit/casual (and the types they build on) with the type registry;
// later calls do nothing.
void RegisterKitCasualTypes();

}  // namespace nw
