#include "app/Registration.h"

#include "kit/core/KitCoreStartup.h"
#include "kit/core/KitCoreTypes.h"
#include "kit/motion/KitMotionTypes.h"
#include "kit/utilities/KitUtilitiesTypes.h"
#include "platform/core/CoreTypes.h"

namespace nw {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterKitMotionTypes();
    RegisterKitUtilitiesTypes();
    RegisterKitCoreTypes();
}

void RegisterAllStartupServices() { RegisterKitCoreStartup(); }

}  // namespace nw
