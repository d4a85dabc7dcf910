/*
 * Wires the kit's services into start-up without running their initialisers: types are registered
 * and the pool logger is installed at once, while each initialiser is handed over as a function
 * pointer with a phase and a name. VelnoSettings gets the earlier phase because
 * ProgressManager::Initialize and GlobalManagers::SpawnManagers ask it for their modules in the
 * later one.
 */
#include "kit/core/KitCoreStartup.h"

#include "kit/core/GlobalManagers.h"
#include "kit/core/KitCoreTypes.h"
#include "kit/core/ProgressManager.h"
#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSceneManager.h"
#include "kit/core/VelnoSettings.h"
#include "kit/motion/ZTweener.h"
#include "kit/utilities/DynamicPoolBase.h"
#include "platform/core/Startup.h"

namespace nw {

void RegisterKitCoreStartup() {
    // Modules are loaded through the registry, so their types come first.
    RegisterKitCoreTypes();
    // Pools live below the kit's log facility, so their messages are routed to it here.
    DynamicPoolBase::SetLogger([](const std::string& logger, const std::string& msg, int logType) {
        // Pools pass the severity as a plain int, so their numbers must agree with LogType; 2, for
        // example, arrives as Warning.
        VelnoDebugger::Log(logger, msg, static_cast<VelnoDebugger::LogType>(logType));
    });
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
    Startup::Register(StartupPhase::BeforeFirstScene, "ZTweener.Initialize", &ZTweener::Initialize);
}

}  // namespace nw
