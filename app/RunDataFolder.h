#pragma once
// The data folder of one run (saves, the log, the SDK stand-ins' files). The player's own
// folder (XDG) is used only when the player plays: a window run without an input script and
// without a screenshot. The headless demo, every other headless run and every scripted run get
// a fresh temporary folder instead, removed when the run ends, so that they never touch the
// player's saves. --data-dir names the folder for any run and is kept.

#include <string>

#include "app/RunOptions.h"

namespace nw {

class RunDataFolder {
public:
    // Picks the folder for a run (windowRun: it has a window) and creates it; on failure
    // IsReady is false and GetError says why.
    RunDataFolder(const RunOptions& options, bool windowRun);
    // Removes a temporary folder with everything in it.
    ~RunDataFolder();
    RunDataFolder(const RunDataFolder&) = delete;
    RunDataFolder& operator=(const RunDataFolder&) = delete;

    // True when the folder exists and can be used.
    bool IsReady() const { return error_.empty(); }
    const std::string& GetError() const { return error_; }
    const std::string& GetPath() const { return path_; }
    // True when the folder is a fresh temporary one.
    bool IsTemporary() const { return temporary_; }

    // Whether a run of these options with or without a window plays on the player's saves.
    static bool IsPlayerRun(const RunOptions& options, bool windowRun);

private:
    std::string path_;
    std::string error_;
    bool temporary_ = false;
};

}  // namespace nw
