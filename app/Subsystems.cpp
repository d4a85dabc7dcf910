/*
 * Equips an engine for a run by adding its subsystems one after another, stopping at the first
 * failure that is reported. The headless overload passes null devices to the full one, so both
 * share one order. The navigation cache folders are set by a separate call, which needs the
 * navigation subsystem to be in the engine already.
 */
#include "app/Subsystems.h"

#include <filesystem>
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/navigation/NavigationSubsystem.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/sdk/SdkSubsystem.h"
#include "platform/ui/UISubsystem.h"

namespace nw {

bool InstallSubsystems(Engine& engine, const RunOptions& options,
                       std::unique_ptr<PointerProvider> pointer, std::unique_ptr<AudioDevice> audio,
                       std::string& error) {
    // Input comes first: the UI reads the frame's pointer in its own frame-begin hook.
    InputSubsystem& input = engine.AddSubsystem(std::make_unique<InputSubsystem>());
    // A script wins over the given pointer, which is then dropped unused when this function
    // returns.
    if (!options.inputFile.empty()) {
        std::optional<InputScript> script = InputScript::Load(options.inputFile, &error);
        if (!script) return false;
        input.SetProvider(std::make_unique<ScriptedPointerSource>(*script));
    } else {
        input.SetProvider(std::move(pointer));
    }
    engine.AddSubsystem(std::make_unique<UISubsystem>());
    InstallAudio(engine, std::move(audio));
    // Physics reports failure through text, not a return value. A string of its own keeps anything
    // already in error from being taken for a failure.
    std::string physicsError;
    InstallPhysics(engine, &physicsError);
    if (!physicsError.empty()) {
        error = physicsError;
        return false;
    }
    InstallNavigation(engine);
    InstallSdks(engine);
    return true;
}

void KeepNavigationMeshesIn(Engine& engine, const std::string& dataDir,
                            const std::string& assetsDir) {
    // Does nothing when the engine has no navigation subsystem.
    if (auto* navigation = engine.GetSubsystem<NavigationSubsystem>()) {
        navigation->SetCacheFolder((std::filesystem::path(dataDir) / "navmesh-cache").string(),
                                   (std::filesystem::path(assetsDir) / "navmesh").string());
    }
}

bool InstallSubsystems(Engine& engine, const RunOptions& options, std::string& error) {
    return InstallSubsystems(engine, options, nullptr, nullptr, error);
}

}  // namespace nw
