#include "kit/core/VelnoSettings.h"

#include <string>

#include "kit/core/VelnoDebugger.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

void VelnoSettings::Initialize() {
    for (Asset* asset : Resources::Get().LoadAll("Velno Settings")) {
        if (auto* module = dynamic_cast<SettingsModule*>(asset)) settings.emplace_back(module);
    }
}

void VelnoSettings::LogMissing(std::type_index type) {
    // The registered name is the one designers see in asset files; unregistered types fall
    // back to the compiler's name.
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    std::string name = info ? info->GetName() : type.name();
    VelnoDebugger::Log("Settings",
                       "Couldn't find the settings object you're looking for (" + name + ")",
                       VelnoDebugger::LogType::Error);
}

void VelnoSettings::ResetForTesting() {
    settings.clear();
}

}  // namespace nw
