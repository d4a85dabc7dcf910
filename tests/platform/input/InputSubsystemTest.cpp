/*
 * Runs an InputSubsystem inside a TestEngine frame by frame and checks what the static Input calls
 * report. Pointer events come from a parsed script or from direct pushes into a PointerSource;
 * either source is handed to the subsystem as its provider, and the tests read Input after each
 * run of frames. The fixture adds the subsystem before a test body starts and clears the shared
 * UiHooks after it. Frame numbers in the comments start at 1 but the vectors at 0, so frame 3 is
 * index 2.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/PointerSource.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/input/UiHooks.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// One frame of the pointer as a short string, e.g. "down 10,20" or "held 5,5".
std::string Describe() {
    // Down and up are tested before held, because a press frame also counts as held and would
    // otherwise be reported as such. Coordinates are cut to whole numbers, so exact positions have
    // to be checked through Input itself.
    const Vector2 p = Input::GetPointerPosition();
    std::string what = Input::GetPointerDown()  ? "down"
                       : Input::GetPointerUp()  ? "up"
                       : Input::IsPointerHeld() ? "held"
                                                : "-";
    return what + " " + std::to_string(static_cast<int>(p.x)) + "," +
           std::to_string(static_cast<int>(p.y));
}

class InputSubsystemTest : public ::testing::Test {
protected:
    InputSubsystemTest() { input = &engine.Get().AddSubsystem(std::make_unique<InputSubsystem>()); }
    // The hooks are static and outlive the fixture, so a hit test or resolver left in place would
    // leak into the next test.
    ~InputSubsystemTest() override {
        UiHooks::SetHitTest({});
        UiHooks::SetNameResolver({});
    }
    // Installs a source that plays the given text. Ownership goes to the subsystem; the returned
    // reference lets a test ask the source about its progress.
    ScriptedPointerSource& UseScript(const std::string& text) {
        std::string error;
        std::optional<InputScript> script = InputScript::Parse(text, "test.txt", &error);
        EXPECT_TRUE(script) << error;
        auto source = std::make_unique<ScriptedPointerSource>(std::move(*script));
        return static_cast<ScriptedPointerSource&>(*input->SetProvider(std::move(source)));
    }
    // Samples once per frame, since down and up last for a single frame and would be missed by
    // running several frames at once.
    std::vector<std::string> Frames(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            engine.RunFrames(1);
            out.push_back(Describe());
        }
        return out;
    }
    TestEngine engine;
    InputSubsystem* input = nullptr;
};

TEST_F(InputSubsystemTest, TapSpansTwoFramesAndEventsDueTogetherApplyInOrder) {
    // Frames are 1/60 s apart: 0.05 s is reached in frame 3.
    UseScript(
        "0 tap 100 200\n"
        "0.05 down 10 10\n"
        "0.05 move 20 20\n"  // after the press: waits for the next frame
        "0.05 up\n"          // applies after that move
        "0.05 down 30 30\n"  // a press after a release: waits another frame
        "0.05 up\n");
    // Frames 1 and 2 are the tap. Frame 3 presses at 10,10, frame 4 applies the move and then the
    // release at 20,20, and frames 5 and 6 do the same for the second press. The last entry shows
    // that the position stays after the release.
    const std::vector<std::string> expected = {
        "down 100,200", "up 100,200", "down 10,10", "up 20,20", "down 30,30", "up 30,30", "- 30,30",
    };
    EXPECT_EQ(Frames(7), expected);
}

TEST_F(InputSubsystemTest, AnEventTakesEffectInTheFirstFrameAtOrAfterItsTime) {
    UseScript("0.05 down 5 5\n0.1 up\n");
    std::vector<std::string> frames = Frames(7);
    // 0.05 s is reached in frame 3 (3/60 s), 0.1 s in frame 6.
    EXPECT_EQ(frames[1], "- 0,0");
    EXPECT_EQ(frames[2], "down 5,5");
    EXPECT_EQ(frames[4], "held 5,5");
    EXPECT_EQ(frames[5], "up 5,5");
}

TEST_F(InputSubsystemTest, DragMovesLinearlyFromThePressAndStaysHeld) {
    ScriptedPointerSource& source = UseScript("0 drag 0 100 600 700 1\n");
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::GetPointerPosition(), Vector2(0, 100));
    // The drag is timed from the frame of its press, so later positions are computed from this
    // moment rather than from the script's time 0.
    const double pressTime = Time::GetTimeExact();
    engine.RunFrames(30);
    const float t = static_cast<float>(Time::GetTimeExact() - pressTime);
    // Both axes cover 600 units in one second, so about 30 frames of 1/60 s later the pointer is
    // near 300,400. Using the measured time avoids relying on an exact frame length.
    EXPECT_NEAR(Input::GetPointerPosition().x, 600 * t, 1e-3);
    EXPECT_NEAR(Input::GetPointerPosition().y, 100 + 600 * t, 1e-3);
    EXPECT_TRUE(Input::IsPointerHeld());
    EXPECT_FALSE(source.IsFinished());
    // This makes 70 frames since the press, more than the 60 the drag lasts, so the pointer must
    // stop at the end point and not run past it.
    engine.RunFrames(40);
    EXPECT_EQ(Input::GetPointerPosition(), Vector2(600, 700));
    EXPECT_TRUE(Input::IsPointerHeld());
    EXPECT_FALSE(Input::GetPointerUp());
    // A drag never releases by itself; a script needs its own up event for that. The source still
    // counts as finished while the pointer is held.
    EXPECT_TRUE(source.IsFinished());
}

TEST_F(InputSubsystemTest, ALaterEventStopsADragWhereItIs) {
    // An up event has no position, so the release happens wherever the drag has got to: 29/60 s at
    // 600 units per second is 290.
    UseScript("0 drag 0 0 600 0 1\n0.5 up\n");
    std::vector<std::string> frames = Frames(40);
    // 0.5 s falls due in frame 30; the drag moved for 29 frames after its press in frame 1.
    EXPECT_EQ(frames[29], "up 290,0");
    EXPECT_EQ(frames[39], "- 290,0");
}

TEST_F(InputSubsystemTest, TouchAndMouseViewsFollowThePointer) {
    auto* source =
        static_cast<PointerSource*>(input->SetProvider(std::make_unique<PointerSource>()));
    struct Step {
        const char* push;
        int touches;
        TouchPhase phase;
        bool mouseDown, mouseHeld, mouseUp;
    };
    // Each step is one frame, and an empty push means nothing happens in it. In the release frame
    // the touch is still counted, as Ended, while the mouse button is no longer held; one frame
    // later the touch is gone.
    const Step steps[] = {
        {"down", 1, TouchPhase::Began, true, true, false},
        {"", 1, TouchPhase::Stationary, false, true, false},
        {"move", 1, TouchPhase::Moved, false, true, false},
        {"up", 1, TouchPhase::Ended, false, false, true},
        {"", 0, TouchPhase::Canceled, false, false, false},
    };
    for (const Step& s : steps) {
        const std::string push = s.push;
        if (push == "down") source->PushDown(Vector2(10, 10));
        if (push == "move") source->PushMove(Vector2(15, 12));
        if (push == "up") source->PushUp(Vector2(15, 12));
        engine.RunFrames(1);
        SCOPED_TRACE(push);
        EXPECT_EQ(Input::GetTouchCount(), s.touches);
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, s.phase);
        // With no touch left, GetTouch(0) still returns a value, marked by finger -1 and the phase
        // Canceled.
        EXPECT_EQ(t.fingerId, s.touches ? 0 : -1);
        EXPECT_EQ(Input::GetMouseButtonDown(0), s.mouseDown);
        EXPECT_EQ(Input::GetMouseButton(0), s.mouseHeld);
        EXPECT_EQ(Input::GetMouseButtonUp(0), s.mouseUp);
        EXPECT_FALSE(Input::GetMouseButton(1));
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
        if (push == "move") {
            // The delta is the movement since the previous frame: 15,12 less 10,10.
            EXPECT_EQ(t.deltaPosition, Vector2(5, 2));
        }
    }
}

TEST_F(InputSubsystemTest, APressRecordsWhetherItLandedOnUiAndTapByNameUsesTheResolver) {
    // Everything left of x = 100 counts as UI, so the tap at 50,50 lands on it and the one at
    // 500,50 does not.
    UiHooks::SetHitTest([](const Vector2& p) { return p.x < 100; });
    UiHooks::SetNameResolver([](const std::string& name) -> std::optional<Vector2> {
        if (name == "Play") return Vector2(42, 24);
        return std::nullopt;
    });
    LogCapture log;
    UseScript("0 tap 50 50\n0.1 tap 500 50\n0.2 tap @Play\n0.3 tap @Nowhere\n");
    std::vector<bool> overUi;
    std::vector<std::string> frames;
    // The last tap falls due at 0.3 s, in frame 18. The 19th frame is where its release would show
    // if it had pressed.
    for (int i = 0; i < 19; ++i) {
        engine.RunFrames(1);
        overUi.push_back(Input::IsPointerDownOverUI());
        frames.push_back(Describe());
    }
    EXPECT_TRUE(overUi[0]);
    EXPECT_FALSE(overUi[1]);              // only in the frame of the press
    EXPECT_EQ(frames[5], "down 500,50");  // 0.1 s: frame 6
    EXPECT_FALSE(overUi[5]);
    EXPECT_EQ(frames[11], "down 42,24");  // 0.2 s: frame 12, at the resolved centre
    EXPECT_EQ(frames[12], "up 42,24");
    EXPECT_EQ(frames[18], "- 42,24");  // the unresolved tap presses nothing
    EXPECT_TRUE(log.Contains("test.txt:4: no active UI rect named \"Nowhere\" to tap"));
}

}  // namespace
}  // namespace nw::test
