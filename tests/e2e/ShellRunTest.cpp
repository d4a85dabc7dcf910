#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// Run time of a trace line of a headless run: its frame over 60.
double RunTimeOf(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"frame\":([0-9]+)")) ? std::stod(m[1]) / 60.0
                                                                        : -1;
}

// "T verb args" with T written to the millisecond.
std::string At(double t, const std::string& rest) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f ", t);
    return time + rest + "\n";
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// A player's session as scripts play it: from the title to the level select, Level 3, a pause
// to switch the music off, and on to the win; the next run starts with the music off.
TEST(ShellRun, FromTheTitleThroughLevelsAndPauseToAWinAndTheMuteIsKept) {
    TempDir dir;
    const std::string data = dir.GetPath() + "/D";
    // Level 3 reached earlier.
    ASSERT_EQ(
        RunNightwire({"--headless", "--level", "3", "--frames", "1", "--data-dir", data}).exitCode,
        0);

    // Where Level 3 starts after the cards: found by a first run of the taps alone.
    const std::string toLevel = "1.0 tap @LevelsButton\n1.3 tap @Level 3 Card\n";
    const std::string probe = dir.Write("probe.txt", toLevel);
    const std::string probeTrace = dir.GetPath() + "/probe.jsonl";
    ASSERT_EQ(RunNightwire({"--headless", "--data-dir", data, "--input", probe, "--seconds", "3",
                            "--trace", probeTrace})
                  .exitCode,
              0);
    double start = -1;
    for (const std::string& l : TraceEvents(ReadLines(probeTrace), "scene_loaded")) {
        if (l.find("\"Level3\"") != std::string::npos) start = RunTimeOf(l);
    }
    ASSERT_GT(start, 1.3) << "the Level 3 card did not load Level 3";

    // The committed win of Level 3 (its times count from a level loaded at 0.45 s), with a
    // pause while the player stands: the joystick lets go, the music is switched off in the
    // settings, play resumes and the joystick is pressed again where it was.
    const double at = start - 0.45;
    const double pause = 1.5;
    std::string script = toLevel;
    script += At(at + 0.5, "down 540 600") + At(at + 0.6, "move 740 600");
    script += At(at + 1.85, "move 540 800") + At(at + 3.85, "move 540 600");
    script += At(at + 4.0, "up") + At(at + 4.1, "tap @PauseButton");
    script += At(at + 4.4, "tap @SettingsButton") + At(at + 4.7, "tap @MusicButton");
    script += At(at + 5.0, "tap @SettingsCloseButton") + At(at + 4.1 + pause, "tap @ResumeButton");
    script += At(at + pause + 4.3, "down 540 600") + At(at + pause + 13.7, "move 540 800");
    script += At(at + pause + 18.7, "up");
    const std::string input = dir.Write("session.txt", script);
    const std::string trace = dir.GetPath() + "/session.jsonl";
    RunResult r = RunNightwire({"--headless", "--data-dir", data, "--input", input, "--seconds",
                                std::to_string(at + pause + 20), "--trace", trace});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = ReadLines(trace);
    EXPECT_TRUE(Has(lines, "settings:muted:music")) << "no settings event for the music";
    EXPECT_TRUE(Has(lines, "\"event\":\"OnLevelCompleted\",\"level\":3")) << script;
    EXPECT_FALSE(Has(lines, "OnLevelFailed"));

    // The next run opens with the music off: switching it from the title turns it on.
    const std::string again =
        dir.Write("again.txt", "1.0 tap @SettingsButton\n1.3 tap @MusicButton\n");
    const std::string againTrace = dir.GetPath() + "/again.jsonl";
    ASSERT_EQ(RunNightwire({"--headless", "--data-dir", data, "--input", again, "--seconds", "2",
                            "--trace", againTrace})
                  .exitCode,
              0);
    EXPECT_TRUE(Has(ReadLines(againTrace), "settings:unmuted:music"));
}

}  // namespace
}  // namespace nw::test
