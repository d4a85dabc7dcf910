#pragma once
// Runs a program with a time limit, its standard output and error going to a file.

#include <string>
#include <vector>

namespace nw::fuzz {

struct ChildResult {
    bool timedOut = false;
    int signal = 0;                      // the signal that ended it, or 0
    int exitCode = -1;                   // its exit status when it exited
    std::string output;                  // the start of what it wrote (both streams)
    unsigned long long outputBytes = 0;  // how much it wrote in all
};

// Runs argv[0] with argv, killing it after timeoutSeconds; outputFile receives its output.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& outputFile,
                     double timeoutSeconds);

}  // namespace nw::fuzz
