#include "kit/core/KitCoreStartup.h"

#include "kit/core/GlobalManagers.h"
#include "kit/core/KitCoreTypes.h"
#include "kit/core/ProgressManager.h"
#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSceneManager.h"
#include "kit/core/VelnoSettings.h"
#include "platform/core/Startup.h"

namespace nw {

void RegisterKitCoreStartup() {
    // Modules are loaded through the registry, so their types come first.
    RegisterKitCoreTypes();
    Startup::Register(StartupPhase::AfterCodeLoaded, "VelnoSettings.Initialize",
                      &VelnoSettings::Initialize);
    Startup::Register(StartupPhase::BeforeFirstScene, "VelnoDebugger.Initialize",
                      &VelnoDebugger::Initialize);
    Startup::Register(StartupPhase::BeforeFirstScene, "ProgressManager.Initialize",
                      &ProgressManager::Initialize);
    Startup::Register(StartupPhase::BeforeFirstScene, "VelnoSceneManager.Initialize",
                      &VelnoSceneManager::Initialize);
    Startup::Register(StartupPhase::BeforeFirstScene, "GlobalManagers.SpawnManagers",
                      &GlobalManagers::SpawnManagers);
}

}  // namespace nw
