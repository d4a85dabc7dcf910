/*
 * Finds the game executable beside the running program, then runs it headless on one scene and one
 * input script and blocks until it exits. An empty path from the finder means there is nothing to
 * run, so callers test it before starting a replay, whose result is the child's exit status.
 */
#include "tools/levelcheck/ScriptReplay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include <fmt/format.h>

extern char** environ;

namespace nw {

namespace fs = std::filesystem;

std::string FindNightwireBinary() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // The link cannot be read where /proc is not mounted; the empty result then reads the same as
    // a missing binary.
    if (ec) return {};
    const fs::path binary = self.parent_path() / "nightwire";
    return fs::exists(binary, ec) ? binary.string() : std::string();
}

int ReplayScript(const std::string& binary, const std::string& assetsDir,
                 const std::string& sceneName, const std::string& script, double seconds,
                 std::string& error) {
    // Arguments go straight to the program, never through a shell. A scripted run plays in
    // a fresh data folder of its own, removed when it ends.
    std::vector<std::string> args = {binary,
                                     "--headless",
                                     "--assets",
                                     assetsDir,
                                     "--scene",
                                     sceneName,
                                     "--input",
                                     script,
                                     "--until-outcome",
                                     "--seconds",
                                     fmt::format("{:.2f}", seconds)};
    // posix_spawn takes a null-terminated array of mutable pointers. These point into the strings
    // of args, so args must stay unchanged until the spawn is done.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output and error to /dev/null, so its messages do not mix with
    // this program's own.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = fmt::format("cannot start {}", binary);
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace nw
