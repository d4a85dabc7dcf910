#pragma once
// Settings of scene loading: the transition registered at start-up. Always in force when
// present (no Enabled flag).

#include <string>

#include "kit/core/SettingsModule.h"
#include "platform/core/EntityTemplate.h"
#include "platform/core/Ref.h"

namespace nw {

class SceneManagerSettings : public SettingsModule {
public:
    // Template of the transition registered at start-up; empty for none.
    Ref<EntityTemplate> DefaultTransition;

    // 2.
    int Order() const override { return 2; }
    // "Scene Manager".
    std::string GetName() const override { return "Scene Manager"; }
    // "Control transitions between scene switches."
    std::string GetDescription() const override {
        return "Control transitions between scene switches.";
    }
};

}  // namespace nw
