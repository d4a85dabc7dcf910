#pragma once
// Registration of the publisher-service types (analytics reporter, analytics checkpoint,
// publisher SDK starter) for level data.

namespace nw {

// Registers every type of game/services with the type registry; later calls do nothing.
void RegisterGameServicesTypes();

}  // namespace nw
