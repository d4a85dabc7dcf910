#pragma once
// Registration of the utilities kit's reflected types: the range records, the animation
// event relay and the kit's vision cone. Pools are registered by their owners with
// RegisterDynamicPool.

namespace nw {

// Registers every type of kit/utilities with the type registry; later calls do nothing.
void RegisterKitUtilitiesTypes();

}  // namespace nw
