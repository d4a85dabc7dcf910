/*
 * Pins down the text format of input scripts through InputScript::Parse and InputScript::Load.
 * Good text must give events in script order with their kind, time, position and line number; bad
 * text must give no script and an exact error message. Parse gets a name to put before its errors,
 * while Load uses the path it opened, so both report problems as name, line and reason.
 */
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

using Kind = InputScriptEvent::Kind;

TEST(InputScriptTest, ParsesEveryVerbWithCommentsBlankLinesAndNamesWithSpaces) {
    const char* text =
        "# warm-up\n"
        "\n"
        "0 up            # an up while not down is allowed\n"
        "0.5 down 10 20.5\n"
        "  0.5   move -3 4e2  \n"
        "1 up\n"
        "1.25 tap 540 960\n"
        "2 tap @Play Button   # names may hold spaces\n"
        "3 drag 100 200 300 400 0.75\n";
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(text, "level1.txt", &error);
    ASSERT_TRUE(script) << error;
    const auto& e = script->GetEvents();
    // Nine lines, less one comment line and one blank line, leave seven events.
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].kind, Kind::Up);
    // Skipped lines still count, so the line number matches what an editor shows for the script.
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].kind, Kind::Down);
    EXPECT_DOUBLE_EQ(e[1].time, 0.5);
    EXPECT_EQ(e[1].from, Vector2(10, 20.5f));
    EXPECT_EQ(e[2].kind, Kind::Move);
    // The line is indented, has extra spaces and writes 400 as 4e2. It also shares the time 0.5
    // with the line before it: times may repeat but not go back.
    EXPECT_EQ(e[2].from, Vector2(-3, 400));
    EXPECT_EQ(e[4].kind, Kind::Tap);
    EXPECT_EQ(e[4].from, Vector2(540, 960));
    EXPECT_EQ(e[5].kind, Kind::TapNamed);
    EXPECT_EQ(e[5].target, "Play Button");
    EXPECT_EQ(e[6].kind, Kind::Drag);
    EXPECT_EQ(e[6].from, Vector2(100, 200));
    EXPECT_EQ(e[6].to, Vector2(300, 400));
    EXPECT_DOUBLE_EQ(e[6].duration, 0.75);
    EXPECT_EQ(e[6].line, 9);
}

// Each text breaks one rule, and the whole message is compared, so a change of wording in the
// parser must be made here too. Where good lines or comments come first, the expected line number
// shows that they were counted.
TEST(InputScriptTest, EachKindOfBadLineIsAnErrorNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"0 hold 1 2", "s.txt:1: unknown event \"hold\" (expected down, move, up, tap or drag)"},
        {"# c\n\n0 down 1", "s.txt:3: \"down\" takes 2 numbers (X Y), got 1"},
        {"0 move 1 2 3", "s.txt:1: \"move\" takes 2 numbers (X Y), got 3"},
        {"0 up 5", "s.txt:1: \"up\" takes no numbers, got 1"},
        {"0 tap", "s.txt:1: \"tap\" takes 2 numbers (X Y or @NAME), got 0"},
        {"0 drag 1 2 3 4", "s.txt:1: \"drag\" takes 5 numbers (X1 Y1 X2 Y2 D), got 4"},
        {"0 move 1 nan", "s.txt:1: \"move\": \"nan\" is not a finite number"},
        {"0 down inf 1", "s.txt:1: \"down\": \"inf\" is not a finite number"},
        {"0 down 1 2x", "s.txt:1: \"down\": \"2x\" is not a number"},
        {"1 down 1 2\n0.5 up", "s.txt:2: the time 0.5 is earlier than the previous event's time 1"},
        {"abc down 1 2", "s.txt:1: expected a time in seconds first, but \"abc\" is not a number"},
        {"nan up", "s.txt:1: expected a time in seconds first, but \"nan\" is not a finite number"},
        {"-1 up", "s.txt:1: the time -1 is negative"},
        {"0", "s.txt:1: missing the event after the time (down, move, up, tap or drag)"},
        {"0 tap @   # no name", "s.txt:1: \"tap @\" needs the name of an entity after the @"},
        {"0 drag 0 0 1 1 -1", "s.txt:1: \"drag\": the duration -1 is negative"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", &error)) << c.text;
        // The text is printed on failure because the loop gives no other hint of which case went
        // wrong.
        EXPECT_EQ(error, c.expected) << c.text;
    }
}

TEST(InputScriptTest, LoadReadsAFileAndReportsOneThatIsMissing) {
    TempDir dir;
    std::string path = dir.Write("input.txt", "0 tap 1 2\n0.5 bogus\n");
    std::string error;
    EXPECT_FALSE(InputScript::Load(path, &error));
    EXPECT_EQ(error, path + ":2: unknown event \"bogus\" (expected down, move, up, tap or drag)");

    path = dir.Write("good.txt", "0 tap 1 2\n");
    std::optional<InputScript> script = InputScript::Load(path, &error);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->GetFileName(), path);
    EXPECT_EQ(script->GetEvents().size(), 1u);

    EXPECT_FALSE(InputScript::Load(dir.GetPath() + "/missing.txt", &error));
    // A file that cannot be read has no line to blame, so the message carries the path alone.
    EXPECT_EQ(error, dir.GetPath() + "/missing.txt: cannot read the input script");
}

// Something that is not a script (an endless device, a huge file) is refused before it is
// read whole.
TEST(InputScriptTest, LoadRefusesOverlongLinesAndOversizedFiles) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(InputScript::Load("/dev/zero", &error));
    EXPECT_EQ(error, "/dev/zero:1: the line is longer than 1024 bytes");

    // The excess is all in a trailing comment: the length limit applies to the raw line, not to
    // what is left once comments are dropped.
    std::string path =
        dir.Write("long.txt", "0 tap 1 2\n0.5 tap 1 2 # " + std::string(1100, 'x') + "\n");
    EXPECT_FALSE(InputScript::Load(path, &error));
    EXPECT_EQ(error, path + ":2: the line is longer than 1024 bytes");
    // 1025 spaces are one byte over the limit. Parse enforces it as well, even on a line that
    // would otherwise be blank.
    EXPECT_FALSE(InputScript::Parse("0 tap 1 2\n" + std::string(1025, ' '), "text", &error));
    EXPECT_EQ(error, "text:2: the line is longer than 1024 bytes");

    // Only short, valid lines are used, so nothing but the total size can cause the refusal. At 10
    // bytes a line, the loop ends at 1048580 bytes, just past the limit of 1048576.
    std::string big;
    while (big.size() <= InputScript::kMaxBytes) big += "0 tap 1 2\n";
    path = dir.Write("big.txt", big);
    EXPECT_FALSE(InputScript::Load(path, &error));
    EXPECT_EQ(error, path + ": the input script is larger than 1048576 bytes");
}

}  // namespace
}  // namespace nw::test
