#pragma once
// Settings of the persistent managers group spawned at start-up.

#include <string>

#include "kit/core/SettingsModule.h"

namespace nw {

class GlobalManagersSettings : public SettingsModule {
public:
    // Spawn the "GlobalManagers" group at start-up; off unless a designer switches it on.
    bool Enabled = false;

    // 0.
    int Order() const override { return 0; }
    // "Global Managers".
    std::string GetName() const override { return "Global Managers"; }
    // Describes the persistent "GlobalManagers" group.
    std::string GetDescription() const override;
};

}  // namespace nw
