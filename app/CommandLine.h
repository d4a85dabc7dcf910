#pragma once
// Parses nightwire's command line.

#include <string>

#include "app/RunOptions.h"

namespace nw {

enum class ParseResult { Run, ExitOk, Error };

// Fills options from argv. On ExitOk (--help) text holds what to print to standard output;
// on Error it holds the message for standard error.
ParseResult ParseCommandLine(int argc, const char* const* argv, RunOptions& options,
                             std::string& text);

}  // namespace nw
