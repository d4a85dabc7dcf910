// The game's first-play tutorials, played from a fresh data folder with the shipped win scripts:
// Level 1's tutorial zones, the first guard level's guide and the first hack level's spotlight
// on the hack bubble each run once, in order and with their texts, without keeping the script from
// its win, and a second play from the same data folder shows none of them.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// What a tutorial leaves in the trace, each line cut down to its event and its own fields.
std::vector<std::string> TutorialTrace(const std::vector<std::string>& trace) {
    static const std::regex tutorial(
        R"re("event":"(tutorial_shown|tutorial_completed|guide_shown|highlighted|dehighlighted|hack_started)".*|"event":"analytics","name":"(start|complete):tutorial.*)re");
    std::vector<std::string> out;
    for (const std::string& line : trace) {
        std::smatch m;
        if (!std::regex_search(line, m, tutorial)) continue;
        std::string s = m.str();
        s.pop_back();  // the closing brace
        out.push_back(s);
    }
    return out;
}

TEST(TutorialRun, EachFirstPlayTutorialRunsOnceInOrderAndTheLevelIsStillWon) {
    struct Case {
        int level;
        double seconds;
        std::vector<std::string> firstPlay;
    };
    const std::vector<Case> cases = {
        {1,
         9,
         {R"("event":"tutorial_shown","scene":"Level1","element":0,"text":"Drag anywhere to move")",
          R"("event":"tutorial_completed","scene":"Level1","element":0)",
          R"("event":"tutorial_shown","scene":"Level1","element":1,"text":"Reach the green area")",
          R"("event":"tutorial_completed","scene":"Level1","element":1)"}},
        {3,
         20,
         // The step executes as it is activated: its guide shows before the start is reported.
         {R"("event":"guide_shown","text":"Stay out of the cones")",
          R"("event":"analytics","name":"start:tutorial_guards:level003:guardTutorial:step00")",
          R"("event":"analytics","name":"complete:tutorial_guards:level003:guardTutorial:step00")"}},
        // The bubble is lifted from its offer until the hack starts.
        {6,
         9,
         {R"("event":"analytics","name":"start:tutorial_hacking:level006:hackTutorial:step00")",
          R"("event":"guide_shown","text":"Stand still while the bar fills")",
          R"("event":"highlighted","entities":"HackingPanels/HackingPanel/Bubble")",
          R"("event":"hack_started","item":"Vault Door")", R"("event":"dehighlighted")",
          R"("event":"analytics","name":"complete:tutorial_hacking:level006:hackTutorial:step00")",
          R"("event":"analytics","name":"start:tutorial_hacking:level006:hackTutorial:step01")",
          R"("event":"analytics","name":"complete:tutorial_hacking:level006:hackTutorial:step01")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.level));
        TempDir dir;
        const std::string data = dir.GetPath() + "/D";
        const std::string script =
            SourceDir() + "/tests/scenarios/Level" + std::to_string(c.level) + ".win.txt";
        for (int play = 1; play <= 2; ++play) {
            SCOPED_TRACE("play " + std::to_string(play));
            const std::string trace = dir.GetPath() + "/t" + std::to_string(play) + ".jsonl";
            RunResult run = RunNightwire({"--headless", "--level", std::to_string(c.level),
                                          "--input", script, "--seconds", std::to_string(c.seconds),
                                          "--seed", "1", "--trace", trace, "--data-dir", data});
            ASSERT_EQ(run.exitCode, 0) << run.output;
            const std::vector<std::string> lines = ReadLines(trace);
            EXPECT_FALSE(TraceEvents(lines, "OnLevelCompleted").empty());
            std::vector<std::string> seen = TutorialTrace(lines);
            if (play == 2 || c.level != 6) {
                // Only the hack level's tutorial names the hack it waits for.
                std::erase_if(seen, [](const std::string& s) {
                    return s.find("hack_started") != std::string::npos;
                });
            }
            EXPECT_EQ(seen, play == 1 ? c.firstPlay : std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace nw::test
