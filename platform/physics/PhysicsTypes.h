#pragma once
// Registration of the physics components for level data, and installation of the physics
// subsystem into an engine.

#include <string>

namespace nw {

class Engine;
class PhysicsSubsystem;

// Registers PhysicsSettings, LayerPair, Rigidbody, Collider, BoxCollider, SphereCollider,
// CapsuleCollider, CharacterJoint and the ForceMode and QueryTriggerInteraction enumerations
// with the reflection registry. Safe to call more than once.
void RegisterPhysicsTypes();

// Registers the types and adds a PhysicsSubsystem to engine, set up from the resource
// "ProjectSettings/PhysicsSettings" when it exists (defaults otherwise). Returns the subsystem;
// when engine already has one, a warning is logged and the existing one is returned.
// A settings file that exists but cannot be read (or holds another type) is logged and the
// defaults are used; when settingsError is given it also receives that message, so that a
// game can refuse to start rather than play with physics it was not set up with.
PhysicsSubsystem& InstallPhysics(Engine& engine, std::string* settingsError = nullptr);

}  // namespace nw
