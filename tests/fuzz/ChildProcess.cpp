/*
 * Starts a program with fork and execv, polls it until it exits or its time runs out, then reads
 * back the start of its output. The output goes to a file and not a pipe, so a child that writes a
 * lot cannot stall on a full pipe while the parent only polls.
 */
#include "tests/fuzz/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace nw::fuzz {

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& outputFile,
                     double timeoutSeconds) {
    ChildResult result;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execv(args[0], args.data());
        // Reached only when execv fails; _exit skips the exit handlers and stream buffers that
        // fork copied from the parent.
        _exit(127);
    }
    if (pid < 0) return result;

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // Blocks until the killed child is reaped, so it does not stay behind as a zombie.
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After a timeout the signal is this function's own SIGKILL, so signal stays 0 and exitCode
    // -1.
    if (!result.timedOut && WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);

    std::error_code ec;
    result.outputBytes = std::filesystem::file_size(outputFile, ec);
    std::ifstream in(outputFile, std::ios::binary);
    result.output.resize(64 * 1024);
    in.read(result.output.data(), static_cast<std::streamsize>(result.output.size()));
    result.output.resize(static_cast<std::size_t>(in.gcount()));
    return result;
}

}  // namespace nw::fuzz
