/*
 * Runs the program with its command-line options and judges it by exit status, printed output and
 * trace file. The type listing must match the docs page exactly, timed runs must turn their
 * outcome into a status, and a misspelt scene name must end in status 2.
 */
#include <gtest/gtest.h>

#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// docs/components.md is what --describe-types prints for the types registered now.
TEST(DesignerOptions, ComponentsPageIsCurrent) {
    RunResult run = RunNightwire({"--describe-types"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("### Enemy"), std::string::npos);
    EXPECT_NE(run.output.find("| `walkSpeed` | float |"), std::string::npos);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole texts; the message
    // below names the cure instead.
    EXPECT_TRUE(run.output == ReadText(SourceDir() + "/docs/components.md"))
        << "docs/components.md is out of date: run scripts/describe-types.sh";
}

// --until-outcome ends at the first outcome and tells it in the exit status.
TEST(DesignerOptions, UntilOutcomeExitStatusTellsTheOutcome) {
    const struct {
        const char* scene;
        const char* script;  // empty: no input
        const char* seconds;
        // The win script expects 0, the lose script 3, and three seconds without input 4.
        int status;
    } cases[] = {
        {"Level1", "Level1.win.txt", "30", 0},
        {"Level4", "Level4.lose.txt", "30", 3},
        {"Level3", "", "3", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new folder for each case keeps saved data and the trace of one run out of the next.
        TempDir data;
        std::vector<std::string> args = {
            "--headless",     "--data-dir", data.GetPath(),
            "--scene",        c.scene,      "--seconds",
            c.seconds,        "--trace",    data.GetPath() + "/trace.jsonl",
            "--until-outcome"};
        if (*c.script) {
            args.push_back("--input");
            args.push_back(SourceDir() + "/tests/scenarios/" + c.script);
        }
        RunResult run = RunNightwire(args);
        EXPECT_EQ(run.exitCode, c.status) << run.output;
        // The run starts in the scene named, without the splash.
        std::vector<std::string> trace = ReadLines(data.GetPath() + "/trace.jsonl");
        // Stops here on an empty trace, since front() below needs at least one line.
        ASSERT_FALSE(trace.empty());
        // The closing quote matters: without it, Level1 would also match Level10.
        EXPECT_NE(trace.front().find(std::string("\"name\":\"") + c.scene + "\""),
                  std::string::npos)
            << trace.front();
    }
}

TEST(DesignerOptions, AnUnknownSceneNameIsAnErrorListingTheNames) {
    TempDir data;
    RunResult run = RunNightwire({"--headless", "--data-dir", data.GetPath(), "--scene", "Levl3"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("no scene named \"Levl3\""), std::string::npos) << run.output;
    // The misspelt name does not contain "Level3", so a match must come from the listed names, not
    // the echoed argument.
    EXPECT_NE(run.output.find("Level3"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace nw::test
