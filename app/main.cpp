// nightwire: parses the command line and runs the game.

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/Registration.h"
#include "app/TypeCatalog.h"

// Returns 0 after printing requested text and 2 for a bad command line, which differs from the
// win, loss and time-up statuses of RunOutcome. Otherwise the status is RunGame's.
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
    if (options.describeTypes) {
        // The catalogue lists what is registered so far, so registration must come first; no game
        // is started.
        nw::RegisterAllTypes();
        std::fputs(nw::DescribeTypesMarkdown().c_str(), stdout);
        return 0;
    }
    return nw::RunGame(options);
}
