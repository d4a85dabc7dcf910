#pragma once
// Registration of the kit foundation's reflected types: settings modules with their fields
// and enumerations, the managers group and the base scene transition.

namespace nw {

// Registers every type of kit/core with the type registry; later calls do nothing.
void RegisterKitCoreTypes();

}  // namespace nw
