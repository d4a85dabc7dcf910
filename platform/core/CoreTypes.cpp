/*
 * Registers the object model's types once per process, each after its base, and exposes SetActive
 * and SetEnabled as operations callable by name.
 */
#include "platform/core/CoreTypes.h"

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/TypeBuilder.h"

namespace nw {

void RegisterCoreTypes() {
    static bool done = false;
    if (done) return;
    // Set before registering, so a nested call would return at once.
    done = true;
    RegisterType<Object>("Object");
    RegisterType<Entity, Object>("Entity").Op("SetActive", &Entity::SetActive);
    RegisterType<Component, Object>("Component").Op("SetEnabled", &Component::SetEnabled);
    RegisterType<Asset, Object>("Asset");
    RegisterType<EntityTemplate, Asset>("EntityTemplate");
}

}  // namespace nw
