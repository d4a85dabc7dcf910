/*
 * Runs the built programs through the shell and collects their output and exit status, and reads
 * back the files they leave. The run helpers all go through RunProgram, which blocks until the
 * child ends or the timeout command stops it. The file readers give an empty result for a file
 * that cannot be opened.
 */
#include "tests/e2e/RunHelpers.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace nw::test {

namespace {
// Inside single quotes the shell takes everything literally except the quote itself, so that one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}
}  // namespace

std::string SourceDir() {
    return NW_SOURCE_DIR;
}

RunResult RunNightwire(const std::vector<std::string>& args, int timeoutSeconds) {
    return RunProgram(NW_BINARY, args, timeoutSeconds);
}

RunResult RunChecker(const std::vector<std::string>& args, int timeoutSeconds) {
    return RunProgram(NW_CHECK_BINARY, args, timeoutSeconds);
}

RunResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                     int timeoutSeconds) {
    std::string cmd = "timeout " + std::to_string(timeoutSeconds) + " " + Quote(binary);
    for (const std::string& a : args) cmd += " " + Quote(a);
    // An empty standard input keeps the child from waiting for the test's own.
    cmd += " 2>&1 </dev/null";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    // The result then keeps exitCode -1, so a check for 0 fails.
    if (!pipe) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    int status = pclose(pipe);
    if (WIFEXITED(status)) {
        r.exitCode = WEXITSTATUS(status);
        // timeout reports a killed child as 124, a signal as 128 + n.
        r.signalled = r.exitCode == 124 || r.exitCode > 128;
    } else {
        // Here the shell itself was ended by a signal, and exitCode stays -1.
        r.signalled = true;
    }
    return r;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> TraceEvents(const std::vector<std::string>& trace,
                                     const std::string& event) {
    std::vector<std::string> out;
    // A plain text match, so it needs this exact spacing. The closing quote keeps "click" from
    // matching a longer event name.
    std::string key = "\"event\":\"" + event + "\"";
    for (const std::string& l : trace) {
        if (l.find(key) != std::string::npos) out.push_back(l);
    }
    return out;
}

// Files already in dest are overwritten, and others there are kept.
void CopyAssets(const std::string& dest) {
    std::filesystem::copy(SourceDir() + "/assets", dest,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

}  // namespace nw::test
