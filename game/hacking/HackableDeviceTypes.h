#pragma once

namespace nw {

// Registers the hackable devices (door, light, car, smashing machine) and the kill zones with
// the type registry, after the hacking and guard types they build on. Safe to call repeatedly.
void RegisterHackableDeviceTypes();

}  // namespace nw
