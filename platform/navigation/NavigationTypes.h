#pragma once
// Registration of the navigation components for level data, and installation of the
// navigation subsystem into an engine.

namespace nw {

class Engine;
class NavigationSubsystem;

// Registers NavMeshBaker and NavMeshAgent (and the physics types they build on) with the
// reflection registry. Safe to call more than once.
void RegisterNavigationTypes();

// Registers the types and adds a NavigationSubsystem to engine (before the first scene
// loads, so that it is baked). Returns the subsystem; when engine already has one, a warning
// is logged and the existing one is returned.
NavigationSubsystem& InstallNavigation(Engine& engine);

}  // namespace nw
