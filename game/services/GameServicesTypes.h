#pragma once
// Registration of the publisher-service types (analytics reporter and checkpoint, publisher
// SDK starter, remote configuration, initialisation waiter, review prompt) for level data.

namespace nw {

// Registers every type of game/services with the type registry; later calls do nothing.
void RegisterGameServicesTypes();

}  // namespace nw
