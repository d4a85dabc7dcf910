#pragma once
// Test helpers: a temporary folder, and an engine over a throwaway assets folder whose files
// a test writes as it needs them.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace nw::test {

// A fresh folder under the system temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& GetPath() const { return path_; }
    // Writes text to a file below the folder (parents created) and returns its full path.
    std::string Write(const std::string& relative, const std::string& text) const;

private:
    std::string path_;
};

// Sets (or, given nullopt, unsets) an environment variable while it lives, for the code and
// the processes started meanwhile; the old value, or its absence, comes back at the end.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Collects engine log lines while it lives (and keeps the console quiet).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& GetLines() const { return lines_; }
    bool Contains(const std::string& text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    std::uint64_t sink_;
};

// An engine over a temporary assets folder. Write assets first, then Boot or load scenes.
class TestEngine {
public:
    explicit TestEngine(std::uint32_t seed = 1);
    ~TestEngine();
    Engine& Get() { return *engine_; }
    TempDir& GetAssets() { return assets_; }
    // Writes assets/build.json listing the given scene names (files scenes/<name>.json).
    void WriteBuildList(const std::vector<std::string>& scenes);
    // Writes scenes/<name>.json.
    void WriteScene(const std::string& name, const std::string& json);
    // Replaces the active scene with level data text; fails the test on a load error.
    void LoadScene(const std::string& json);
    void RunFrames(int count);
    // Runs frames until the game time has advanced by seconds.
    void RunSeconds(float seconds);

private:
    TempDir assets_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace nw::test
