/*
 * Simulated presses, moves and releases drive two pointer controls, Joystick and DragMove, and the
 * tests compare the vectors these send with values worked out by hand. Both fixtures collect what
 * OnValueChange sends in a list, so a missing or an extra report shows as a wrong count. The
 * joystick is wired up by hand and needs one frame after its creation before it has sizes and
 * accepts presses. DragMove instead has to be switched on by a call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/camera_ui/DragMove.h"
#include "kit/camera_ui/Joystick.h"
#include "kit/camera_ui/KitCameraUiTypes.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/UiFixture.h"

namespace nw::test {
namespace {

// A joystick canvas with a base rect and a knob rect below it, listened to by the test.
class JoystickTest : public UiFixture {
protected:
    JoystickTest() { RegisterKitCameraUiTypes(); }

    // Builds canvas, base and knob as a chain of parents and wires them into the component.
    // Settings that the start-up reads, such as the size ratios and activateOnStart, must be
    // changed after this call and before the next frame.
    Joystick& MakeJoystick() {
        Canvas& canvas = MakeCanvas("JoystickCanvas");
        // The 10 by 10 sizes here and on the knob are placeholders: the joystick sets both rects
        // to its own computed sizes in its first frame.
        UIRect& base = MakeRect("Base", canvas.GetEntity(), Vector2(10, 10), Vector2(0));
        UIRect& knob = MakeRect("Knob", base.GetEntity(), Vector2(10, 10), Vector2(0));
        joystick = canvas.GetEntity().AddComponent<Joystick>();
        joystick->myCanvas = &canvas;
        joystick->joystickRT = &base;
        joystick->stickRT = &knob;
        joystick->OnValueChange.AddListener([this](Vector3 v) { values.push_back(v); });
        return *joystick;
    }
    // A button image covering the screen's centre, on a canvas of its own.
    Button& MakeButton() {
        // On the 1080 by 1920 screen the image spans x 440 to 640 and y 860 to 1060, so both (540,
        // 960) and (600, 1000) lie on it.
        Canvas& canvas = MakeCanvas("Hud", 1);
        Image& image = MakeImage("Button", canvas.GetEntity(), Vector2(200, 200), Vector2(0));
        return *image.GetEntity().AddComponent<Button>();
    }
    // Looks at the base rect only. The knob is its child and disappears with it.
    bool IsShown() const { return joystick->joystickRT->GetEntity().IsActiveSelf(); }
    // Hands over the values collected so far and leaves the list empty, so the next check sees
    // only what was sent in between.
    std::vector<Vector3> Take() { return std::exchange(values, {}); }

    Joystick* joystick = nullptr;
    std::vector<Vector3> values;
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(JoystickTest, SizesFollowTheScreenWidthAndTheCanvasScale) {
    struct Case {
        int width, height;
        float sizeToWidth, stickToJoystick, outDistance;
        float scale, joystickSize, stickSize, maxDistance;
    };
    // In the first row the joystick is 1080 * 0.25 = 270, the stick 270 * 0.5 = 135, and the
    // travel half their difference, 67.5. The second row has twice the width at scale 2: sizes in
    // canvas units stay the same, but the travel doubles to 135. The third row's out distance adds
    // 27 to the travel. In the last row (540 - 135) / 2 gives 202.5.
    const Case cases[] = {
        {1080, 1920, 0.25f, 0.5f, 0, 1, 270, 135, 67.5f},
        {2160, 3840, 0.25f, 0.5f, 0, 2, 270, 135, 135},
        {1080, 1920, 0.25f, 0.5f, 0.2f, 1, 270, 135, 94.5f},
        {1080, 1920, 0.5f, 0.25f, 0, 1, 540, 135, 202.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " wide, out " << c.outDistance);
        // Loading an empty scene removes the previous row's joystick, so each row starts from a
        // fresh canvas at its own screen size.
        engine.LoadScene(R"({"entities": []})");
        Screen::SetSize(c.width, c.height);
        Joystick& j = MakeJoystick();
        j.joystickSizeToScreenWidth = c.sizeToWidth;
        j.stickSizeToJoystick = c.stickToJoystick;
        j.stickOutDistance = c.outDistance;
        // Creation alone does not activate the joystick. The first frame does, and even then it
        // stays hidden until a press.
        EXPECT_FALSE(j.IsActive());
        engine.RunFrames(1);
        EXPECT_TRUE(j.IsActive());
        EXPECT_FALSE(IsShown());
        EXPECT_FLOAT_EQ(j.scaleFactor, c.scale);
        EXPECT_FLOAT_EQ(j.joystickSize, c.joystickSize);
        EXPECT_FLOAT_EQ(j.stickSize, c.stickSize);
        EXPECT_FLOAT_EQ(j.stickMaxDistance, c.maxDistance);
        EXPECT_EQ(j.joystickRT->GetSize(), Vector2(c.joystickSize));
        EXPECT_EQ(j.stickRT->GetSize(), Vector2(c.stickSize));
        EXPECT_EQ(j.joystickRT->anchorMin, Vector2(0.5f));
        EXPECT_EQ(j.stickRT->anchorMax, Vector2(0.5f));
    }
}

TEST_F(JoystickTest, DraggingReportsTheClampedOffsetOverTheMaximumDistance) {
    Joystick& j = MakeJoystick();
    engine.RunFrames(1);
    const Vector2 start(300, 400);
    Press(start);
    EXPECT_TRUE(j.IsBeingController());
    EXPECT_TRUE(IsShown());
    EXPECT_TRUE(Take().empty());  // the press frame sends nothing
    // The joystick opens under the finger: base and knob both jump to the press point, wherever
    // that is.
    EXPECT_EQ(j.joystickRT->GetScreenPosition(), start);
    EXPECT_EQ(j.stickRT->GetScreenPosition(), start);

    MoveTo(start + Vector2(30, 40));
    std::vector<Vector3> v = Take();
    ASSERT_EQ(v.size(), 1u);
    // The drag is 50 pixels long, less than the maximum of 67.5, so the offset is divided by the
    // maximum without clamping and the value's length is about 0.74.
    ExpectNear(v[0], Vector3(30 / 67.5f, 40 / 67.5f, 0));

    // Twice the maximum distance: length 1 in the drag's direction, the knob at the maximum.
    MoveTo(start + Vector2(-81, -108));
    v = Take();
    ASSERT_EQ(v.size(), 1u);
    // The drag is 135 pixels long, so clamping leaves its direction: -81 / 135 = -0.6 and -108 /
    // 135 = -0.8.
    ExpectNear(v[0], Vector3(-0.6f, -0.8f, 0));
    EXPECT_NEAR(glm::distance(j.stickRT->GetScreenPosition(), start), 67.5f, 1e-3f);
    EXPECT_EQ(j.joystickRT->GetScreenPosition(), start);

    // Held still: the value is sent again every frame.
    engine.RunFrames(2);
    EXPECT_EQ(Take().size(), 2u);

    Release(start + Vector2(-81, -108));
    v = Take();
    ASSERT_EQ(v.size(), 1u);
    // The release sends a single zero in place of the last offset, which tells listeners to stop
    // moving. After it the joystick is silent.
    EXPECT_EQ(v[0], Vector3(0));
    EXPECT_FALSE(IsShown());
    EXPECT_FALSE(j.IsBeingController());
    engine.RunFrames(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(JoystickTest, OnAScaledCanvasTheTravelIsCountedInScreenPixels) {
    Screen::SetSize(2160, 3840);
    Joystick& j = MakeJoystick();
    engine.RunFrames(1);
    const Vector2 start(1000, 1000);
    Press(start);
    // 270 canvas units at scale 2 cover 540 screen pixels, and the knob's 135 cover 270.
    EXPECT_NEAR(j.joystickRT->GetScreenRect().width, 540, 1e-3f);
    EXPECT_NEAR(j.stickRT->GetScreenRect().width, 270, 1e-3f);
    MoveTo(start + Vector2(0, 67.5f));
    MoveTo(start + Vector2(0, 270));
    ASSERT_EQ(values.size(), 2u);
    // The maximum travel is 135 pixels here, so 67.5 gives one half, and 270 is clamped to a
    // length of 1.
    ExpectNear(values[0], Vector3(0, 0.5f, 0));
    ExpectNear(values[1], Vector3(0, 1, 0));
    EXPECT_NEAR(glm::distance(j.stickRT->GetScreenPosition(), start), 135, 1e-3f);
}

TEST_F(JoystickTest, APressOnUiDoesNotOpenTheJoystickUnlessAllowed) {
    Joystick& j = MakeJoystick();
    Button& button = MakeButton();
    int clicks = 0;
    button.OnClick.AddListener([&] { ++clicks; });
    engine.RunFrames(1);

    Press({540, 960});
    EXPECT_FALSE(j.IsBeingController());
    EXPECT_FALSE(IsShown());
    // A press that began on the button stays ignored while it moves. It is let go over the button
    // again, so the button still gets its click.
    MoveTo({600, 1000});
    Release({540, 960});
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(clicks, 1);

    // The flag takes effect with the next press, without a frame in between or a new activation.
    j.ignoreClicksOverObjects = false;
    Press({540, 960});
    EXPECT_TRUE(j.IsBeingController());
    Release({540, 960});

    j.ignoreClicksOverObjects = true;
    // With the flag back on, a press away from the button opens the joystick, so it is the UI
    // under the pointer that blocks it.
    Press({100, 100});
    EXPECT_TRUE(j.IsBeingController());
}

TEST_F(JoystickTest, DeactivateDropsASteeringTouchWithOneZeroAndIsSilentWhenIdle) {
    Joystick& j = MakeJoystick();
    engine.RunFrames(1);
    j.Deactivate();
    EXPECT_FALSE(j.IsActive());
    EXPECT_TRUE(Take().empty());
    Press({100, 100});
    EXPECT_FALSE(j.IsBeingController());
    Release({100, 100});

    j.Activate();
    Press({100, 100});
    MoveTo({150, 100});
    // Drops the steering value of the move, so the next check sees only what Deactivate itself
    // sends.
    Take();
    j.Deactivate();
    // The zero is sent from inside Deactivate, with no frame run, so a listener is not left with
    // the last steering value. A second call has no touch to end and adds nothing.
    EXPECT_EQ(Take(), std::vector<Vector3>{Vector3(0)});
    EXPECT_FALSE(IsShown());
    j.Deactivate();
    EXPECT_TRUE(Take().empty());
    // The touch goes on, but the joystick neither reports it nor reopens under it.
    j.Activate();
    MoveTo({200, 100});
    Release({200, 100});
    EXPECT_TRUE(Take().empty());
    Press({300, 300});
    EXPECT_TRUE(j.IsBeingController());
}

TEST_F(JoystickTest, InactiveFromTheStartWithoutActivateOnStart) {
    Joystick& j = MakeJoystick();
    // Has to be set before the first frame, which is when the joystick would otherwise activate
    // itself.
    j.activateOnStart = false;
    engine.RunFrames(1);
    EXPECT_FALSE(j.IsActive());
    Press({100, 100});
    EXPECT_FALSE(j.IsBeingController());
}

class DragMoveTest : public UiFixture {
protected:
    DragMoveTest() {
        RegisterKitCameraUiTypes();
        drag = Entity::Create("Drag").AddComponent<DragMove>();
        drag->OnValueChange.AddListener([this](Vector3 v) { values.push_back(v); });
    }
    DragMove* drag = nullptr;
    std::vector<Vector3> values;
};

TEST_F(DragMoveTest, ReportsMovementAsAFractionOfTheScreenUntilTheReleaseFrame) {
    drag->sensitivity = 2;
    drag->ChangeControlableState(true);
    // The screen size, the divisor for each reported movement, is already filled in when this call
    // returns.
    EXPECT_EQ(drag->screenSize, Vector2(1080, 1920));
    Press({100, 100});
    EXPECT_TRUE(values.empty());
    MoveTo({154, 196});
    Release({208, 100});
    ASSERT_EQ(values.size(), 2u);
    // Each report is the movement since the previous one, divided by the screen size and
    // multiplied by the sensitivity: 54 / 1080 * 2 = 0.1 and 96 / 1920 * 2 = 0.1.
    ExpectNear(values[0], Vector3(54.0f / 1080 * 2, 96.0f / 1920 * 2, 0));
    // The release frame still reports its own movement, from (154, 196) to (208, 100), before the
    // drag ends. Measured from the press point, y would have been 0.
    ExpectNear(values[1], Vector3(54.0f / 1080 * 2, -96.0f / 1920 * 2, 0));
    EXPECT_FALSE(drag->active);
    engine.RunFrames(2);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(DragMoveTest, ReportsNothingWhenNotControllableOrPressedOnUi) {
    // Nothing has switched the component on yet, so a whole drag passes unreported.
    Press({100, 100});
    MoveTo({200, 200});
    Release({200, 200});
    EXPECT_TRUE(values.empty());

    drag->ChangeControlableState(true);
    Canvas& canvas = MakeCanvas("Hud");
    // A plain image without a button is enough to claim the press.
    MakeImage("Panel", canvas.GetEntity(), Vector2(200, 200), Vector2(0));
    Press({540, 960});
    MoveTo({600, 960});
    Release({600, 960});
    EXPECT_TRUE(values.empty());

    drag->ChangeControlableState(false);
    // This press misses the panel, so only the switched-off state can keep the drag silent.
    Press({100, 100});
    MoveTo({200, 200});
    EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace nw::test
