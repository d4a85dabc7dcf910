#pragma once
// Base of the kit's settings assets: one module per kit service, loaded from the resource
// folder "Velno Settings" by VelnoSettings. Modules that can be switched off declare their own
// Enabled flag as their first field.

#include <string>

#include "platform/core/Asset.h"

namespace nw {

class SettingsModule : public Asset {
public:
    // Place of the module in a settings editor's list of modules.
    virtual int Order() const = 0;
    // Display name of the module.
    virtual std::string GetName() const = 0;
    // One sentence describing what the module configures.
    virtual std::string GetDescription() const = 0;
};

}  // namespace nw
