#pragma once
// Registration of the security camera for level data. The camera turns its console's Hackable
// off, so it lives with the hacking types rather than with the guards.

namespace nw {

// Registers FootageCamera (and the guards and hacking types it refers to) with the type
// registry; later calls do nothing.
void RegisterSurveillanceTypes();

}  // namespace nw
