#pragma once
// Runs the nightwire executable and reads what it wrote.

#include <string>
#include <vector>

namespace nw::test {

struct RunResult {
    int exitCode = -1;
    bool signalled = false;
    std::string output;  // standard output and standard error together
};

// Runs nightwire with args (a time limit guards against hangs).
RunResult RunNightwire(const std::vector<std::string>& args, int timeoutSeconds = 120);
// Runs the level checker, nightwire-check, with args.
RunResult RunChecker(const std::vector<std::string>& args, int timeoutSeconds = 300);
// Runs binary with args, standard output and error read together.
RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                     int timeoutSeconds);
// Lines of a text file.
std::vector<std::string> ReadLines(const std::string& path);
// A whole file, byte for byte (empty when it cannot be read).
std::string ReadText(const std::string& path);
// Trace lines whose "event" is event.
std::vector<std::string> TraceEvents(const std::vector<std::string>& trace,
                                     const std::string& event);
// Copies the source assets folder to dest (for altered copies).
void CopyAssets(const std::string& dest);
std::string SourceDir();

}  // namespace nw::test
