#pragma once
// Registers every folder's reflected types and start-up services, in dependency order.

namespace nw {

void RegisterAllTypes();
void RegisterAllStartupServices();

}  // namespace nw
