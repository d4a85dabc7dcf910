/*
 * Describes the navigation components to the reflection registry and puts a NavigationSubsystem
 * into an engine. InstallNavigation runs the registration first, so the component types are known
 * by the time the subsystem exists, and a static flag keeps the registration to one run per
 * process.
 */
#include "platform/navigation/NavigationTypes.h"

#include <memory>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeBuilder.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBaker.h"
#include "platform/navigation/NavigationSubsystem.h"
#include "platform/physics/PhysicsTypes.h"

namespace nw {

void RegisterNavigationTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations below, so a call made while they run returns at once instead of
    // registering twice.
    done = true;
    RegisterPhysicsTypes();
    RegisterType<NavMeshBaker, Component>("NavMeshBaker")
        .Field("agentRadius", &NavMeshBaker::agentRadius)
        .Field("agentHeight", &NavMeshBaker::agentHeight)
        .Field("maxClimb", &NavMeshBaker::maxClimb)
        .Field("maxSlope", &NavMeshBaker::maxSlope)
        .Field("cellSize", &NavMeshBaker::cellSize)
        .Field("cellHeight", &NavMeshBaker::cellHeight)
        .Field("tileSize", &NavMeshBaker::tileSize)
        .Field("walkableLayers", &NavMeshBaker::walkableLayers)
        .Field("obstacleLayers", &NavMeshBaker::obstacleLayers);
    // The quoted names are separate from the member names: speed_ is registered as "speed", so a
    // member can be renamed without changing the name level data uses.
    RegisterType<NavMeshAgent, Component>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed_)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed_)
        .Field("acceleration", &NavMeshAgent::acceleration_)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
        .Field("autoBraking", &NavMeshAgent::autoBraking_)
        .Field("baseOffset", &NavMeshAgent::baseOffset_)
        .Field("updateRotation", &NavMeshAgent::updateRotation_)
        .Op("Stop", &NavMeshAgent::Stop)
        .Op("Resume", &NavMeshAgent::Resume)
        .Op("ResetPath", &NavMeshAgent::ResetPath)
        .Op("SetIsStopped", &NavMeshAgent::SetIsStopped)
        .Op("SetSpeed", &NavMeshAgent::SetSpeed);
}

NavigationSubsystem& InstallNavigation(Engine& engine) {
    RegisterNavigationTypes();
    if (NavigationSubsystem* existing = engine.GetSubsystem<NavigationSubsystem>()) {
        Log::Warning(
            "InstallNavigation: the engine already has navigation; the existing one is "
            "used");
        return *existing;
    }
    // The engine takes ownership; the caller gets only a reference, which must not outlive the
    // engine's subsystem.
    return engine.AddSubsystem(std::make_unique<NavigationSubsystem>());
}

}  // namespace nw
