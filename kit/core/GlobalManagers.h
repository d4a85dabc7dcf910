#pragma once
// The persistent managers group: a component on an entity spawned at start-up from the
// entity template "GlobalManagers", whose children are the game's managers that must exist in
// every scene. Copies of the group created later (for instance placed in a level scene for
// editing) remove themselves.

#include "kit/core/GlobalManagersSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class GlobalManagers : public Component {
public:
    // The component of the spawned group, or empty.
    static inline Ref<GlobalManagers> Instance;
    // The module found at start-up, or empty.
    static inline Ref<GlobalManagersSettings> settings;

    // Start-up (phase two): when the module is enabled, instantiates the "GlobalManagers"
    // template and keeps it alive across scene loads; warns when the template or its
    // component is missing.
    static void SpawnManagers();

    // Destroys this component's entity when a spawned group already exists.
    void Awake() override;

    // For tests, which run a fresh engine each: forgets the group and the module.
    static void ResetForTesting();
};

}  // namespace nw
