/*
 * Ties together what one checking run needs from the engine and gives its callers a small surface
 * to drive it. Constructing a session makes an in-memory preference store current and builds the
 * engine; Boot then installs the subsystems and loads the scene, which RunFrame and GetScene rely
 * on. The current store and the clock are reached through static calls, so sessions living side by
 * side would share them.
 */
#include "tools/levelcheck/CheckSession.h"

#include "app/Registration.h"
#include "app/RunOptions.h"
#include "app/Subsystems.h"
#include "platform/audio/AudioDevice.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/PointerProvider.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sdk/SdkSettings.h"

namespace nw {

void CheckSession::PrepareProcess(const std::string& scratchDir) {
    Log::SetConsoleEnabled(false);
    RunOptions defaults;
    Screen::SetSize(defaults.screenWidth, defaults.screenHeight);
    SdkSettings::SetDataFolder(scratchDir);
    RegisterAllTypes();
    RegisterAllStartupServices();
}

CheckSession::CheckSession(const std::string& assetsDir, int buildIndex,
                           std::unique_ptr<PointerProvider> pointer, std::uint32_t seed)
    : pointer_(std::move(pointer)), buildIndex_(buildIndex) {
    prefs_ = PrefsStore::Open(":memory:");
    Prefs::SetCurrent(prefs_.get());
    EngineOptions options;
    options.assetsDir = assetsDir;
    options.seed = seed;
    engine_ = std::make_unique<Engine>(options);
    outcome_ = std::make_unique<RunOutcome>();
}

// The engine goes while the preference store is still current; the store itself is freed last, as
// prefs_ is the first member declared.
CheckSession::~CheckSession() {
    outcome_.reset();
    engine_.reset();
    Prefs::SetCurrent(nullptr);
}

// Moves pointer_ out, so call it once per session.
bool CheckSession::Boot(std::string& error) {
    if (!InstallSubsystems(*engine_, RunOptions{}, std::move(pointer_), nullptr, error)) {
        return false;
    }
    return engine_->Boot(buildIndex_, error);
}

void CheckSession::RunFrame() {
    engine_->RunFrame();
}

Scene& CheckSession::GetScene() {
    return engine_->GetActiveScene();
}

double CheckSession::GetTime() const {
    return Time::GetTimeExact();
}

bool CheckSession::HasFailed() const {
    return engine_->HasFailed();
}

}  // namespace nw
