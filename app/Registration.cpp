#include "app/Registration.h"

#include "kit/core/KitCoreStartup.h"
#include "kit/core/KitCoreTypes.h"
#include "platform/core/CoreTypes.h"

namespace nw {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterKitCoreTypes();
}

void RegisterAllStartupServices() { RegisterKitCoreStartup(); }

}  // namespace nw
