// nightwire: parses the command line and runs the game.

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    nw::RunOptions options;
    std::string text;
    switch (nw::ParseCommandLine(argc, argv, options, text)) {
        case nw::ParseResult::ExitOk:
            std::fputs(text.c_str(), stdout);
            return 0;
        case nw::ParseResult::Error:
            std::fprintf(stderr, "nightwire: %s\n", text.c_str());
            return 2;
        case nw::ParseResult::Run:
            break;
    }
    return nw::RunGame(options);
}
