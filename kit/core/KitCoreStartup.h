#pragma once
// Hooks the kit foundation's services into the engine's two start-up phases.

namespace nw {

// Registers the kit/core types, then phase one "VelnoSettings.Initialize" and phase two
// "VelnoDebugger.Initialize", "ProgressManager.Initialize", "VelnoSceneManager.Initialize",
// "GlobalManagers.SpawnManagers" and "ZTweener.Initialize". Safe to call again (the start-up
// list keeps the first).
void RegisterKitCoreStartup();

}  // namespace nw
