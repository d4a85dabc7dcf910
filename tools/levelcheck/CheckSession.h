#pragma once
// One headless engine playing one build-list scene from its start, as `nightwire --headless
// --scene NAME` would: the same subsystems, a fresh in-memory preference store, silent audio,
// pointer input from the given provider (none: no input). The checker makes one per static
// check, solver candidate and sight-map recording; one lives at a time.

#include <cstdint>
#include <memory>
#include <string>

#include "app/RunOutcome.h"
#include "platform/input/PointerProvider.h"

namespace nw {

class Engine;
class PrefsStore;
class Scene;

class CheckSession {
public:
    // Once per process, before the first session: registers every type and start-up service,
    // quiets the console log and points the analytics stand-ins at scratchDir.
    static void PrepareProcess(const std::string& scratchDir);

    CheckSession(const std::string& assetsDir, int buildIndex,
                 std::unique_ptr<PointerProvider> pointer = nullptr, std::uint32_t seed = 0);
    ~CheckSession();
    CheckSession(const CheckSession&) = delete;
    CheckSession& operator=(const CheckSession&) = delete;

    // Installs the subsystems and loads the scene; false with error set (the loader's lines)
    // when that fails.
    bool Boot(std::string& error);
    // One fixed headless frame (1/60 s).
    void RunFrame();

    Engine& GetEngine() { return *engine_; }
    Scene& GetScene();
    // Game time since the boot, seconds.
    double GetTime() const;
    // The level's first outcome so far.
    RunOutcome::Kind GetOutcome() const { return outcome_->Get(); }
    // A later scene load failed; the run cannot go on.
    bool HasFailed() const;

private:
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<PointerProvider> pointer_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RunOutcome> outcome_;
    int buildIndex_;
};

}  // namespace nw
