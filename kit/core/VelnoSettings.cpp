#include "kit/core/VelnoSettings.h"

#include <string>

#include "kit/core/VelnoDebugger.h"
#include "platform/core/Resources.h"
#include "platform/core/Startup.h"
#include "platform/core/TypeRegistry.h"

namespace nw {

void VelnoSettings::Initialize() {
    // A module that does not load would leave its service on defaults (or off) without a word,
    // so a broken settings file stops the start, as a broken scene does.
    std::vector<std::string> errors;
    for (Asset* asset : Resources::Get().LoadAll("Velno Settings", &errors)) {
        if (auto* module = dynamic_cast<SettingsModule*>(asset)) settings.emplace_back(module);
    }
    for (std::string& e : errors) Startup::ReportFailure(std::move(e));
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
