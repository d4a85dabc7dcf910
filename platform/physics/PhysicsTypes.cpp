/*
 * Describes the physics components, settings and enumerations to the reflection registry, and sets
 * an engine up with a physics subsystem. Installation registers the types first, then looks for a
 * subsystem already in the engine, and only then loads the settings asset. Settings that are
 * missing, unreadable or of another type don't stop it: the subsystem is then built from a null
 * settings pointer. Failures other than a missing file are logged and, if the caller passed a
 * string, copied there too.
 */
#include "platform/physics/PhysicsTypes.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/LayerPair.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSubsystem.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace nw {

void RegisterPhysicsTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations run, so a nested call made by one of them would return at once
    // instead of registering twice.
    done = true;
    RegisterCoreTypes();
    RegisterEnum<QueryTriggerInteraction>("QueryTriggerInteraction",
                                          {{"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2}});
    // The numbers are written out rather than taken from the enumerators, so renumbering ForceMode
    // needs the same change here.
    RegisterEnum<ForceMode>("ForceMode", {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}});
    RegisterType<LayerPair>("LayerPair").Field("a", &LayerPair::a).Field("b", &LayerPair::b);
    RegisterType<PhysicsSettings, Asset>("PhysicsSettings")
        .Field("gravity", &PhysicsSettings::gravity)
        .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers)
        .Field("layers", &PhysicsSettings::layers)
        .Field("ignoreLayerCollisions", &PhysicsSettings::ignoreLayerCollisions);
    // Fields are bound to the data members themselves, so a write through one does not run the
    // matching setter; the setters are exposed separately as Ops.
    RegisterType<Rigidbody, Component>("Rigidbody")
        .Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX_)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY_)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ_)
        .Op("SetIsKinematic", &Rigidbody::SetIsKinematic)
        .Op("SetUseGravity", &Rigidbody::SetUseGravity)
        .Op("SetMass", &Rigidbody::SetMass)
        .Op("WakeUp", &Rigidbody::WakeUp);
    // Registered ahead of the box, sphere and capsule types, which name Collider as their base.
    RegisterType<Collider, Component>("Collider")
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .Op("SetIsTrigger", &Collider::SetIsTrigger);
    RegisterType<BoxCollider, Collider>("BoxCollider").Field("size", &BoxCollider::size_);
    RegisterType<SphereCollider, Collider>("SphereCollider")
        .Field("radius", &SphereCollider::radius_)
        .Op("SetRadius", &SphereCollider::SetRadius);
    RegisterType<CapsuleCollider, Collider>("CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
    RegisterType<CharacterJoint, Component>("CharacterJoint")
        .Field("connectedBody", &CharacterJoint::connectedBody_)
        .Field("anchor", &CharacterJoint::anchor_)
        .Field("axis", &CharacterJoint::axis_)
        .Field("swingLimit", &CharacterJoint::swingLimit_)
        .Field("twistLimit", &CharacterJoint::twistLimit_);
}

PhysicsSubsystem& InstallPhysics(Engine& engine, std::string* settingsError) {
    RegisterPhysicsTypes();
    // Returns before any settings are loaded, so settingsError stays untouched on this path.
    if (PhysicsSubsystem* existing = engine.GetSubsystem<PhysicsSubsystem>()) {
        Log::Warning("InstallPhysics: the engine already has physics; the existing one is used");
        return *existing;
    }
    // Stays null on every failure below, which is how the constructor is told to use defaults.
    const PhysicsSettings* settings = nullptr;
    // Load gives null both for an absent file and for a broken one, so the error text decides.
    // rfind with position 0 matches only at the start: text beginning "was not found" yields 0 and
    // passes silently, as does empty text, while other text yields npos and is reported.
    if (Asset* asset = engine.GetResources().Load(PhysicsSettings::ResourcePath)) {
        // The cast yields null when the asset is of another type, leaving settings at its
        // default-selecting value.
        settings = dynamic_cast<PhysicsSettings*>(asset);
        if (!settings) {
            const std::string message =
                fmt::format("{}: expected an asset of type PhysicsSettings, got {}",
                            PhysicsSettings::ResourcePath, asset->GetTypeName());
            Log::Error(message + "; default physics settings are used");
            // Written only on failure and never cleared, so a caller that tests for emptiness must
            // pass in an empty string.
            if (settingsError) *settingsError = message;
        }
    } else if (!engine.GetResources().GetLastError().empty() &&
               engine.GetResources().GetLastError().rfind("was not found", 0) != 0) {
        // A broken file was logged by the resource set; say what happens instead.
        Log::Error(fmt::format("{}: could not be read; default physics settings are used",
                               PhysicsSettings::ResourcePath));
        // The caller's message carries the underlying error, which the log line above leaves out.
        if (settingsError) {
            *settingsError = fmt::format("{}: could not be read: {}", PhysicsSettings::ResourcePath,
                                         engine.GetResources().GetLastError());
        }
    }
    return engine.AddSubsystem(std::make_unique<PhysicsSubsystem>(settings));
}

}  // namespace nw
