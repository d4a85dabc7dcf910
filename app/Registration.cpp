#include "app/Registration.h"

#include "platform/core/CoreTypes.h"

namespace nw {

void RegisterAllTypes() { RegisterCoreTypes(); }

void RegisterAllStartupServices() {}

}  // namespace nw
