/*
 * Drives a button through simulated pointer presses, moves and releases, and checks when a click
 * is counted. The fixture builds one canvas and one button whose listener raises a shared counter,
 * and a helper resets that counter, presses, releases and returns it. On this base the tests vary
 * what lies over the button, which state it is in and whether a sound is requested. The last ones
 * turn to the event system's answer to whether a pointer is over UI, for touch, for mouse and with
 * no UI subsystem at all.
 */
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UISoundManager.h"
#include "tests/platform/ui/UiFixture.h"

namespace nw::test {
namespace {

// A canvas at scale 1 with a 200 x 100 button centred on the screen: (440, 910)-(640, 1010).
class ButtonTest : public UiFixture {
protected:
    ButtonTest() {
        canvas = &MakeCanvas("Canvas");
        Image& image = MakeImage("Button", canvas->GetEntity(), Vector2(200, 100), Vector2(0));
        button = image.GetEntity().AddComponent<Button>();
        button->OnClick.AddListener([this] { ++clicks; });
    }
    // Clears the counter first, so the result belongs to this gesture alone and calls can follow
    // one another in a test.
    int Tap(Vector2 press, Vector2 release) {
        clicks = 0;
        Press(press);
        Release(release);
        return clicks;
    }
    static constexpr Vector2 kInside{540, 960};
    static constexpr Vector2 kOutside{100, 100};
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, AClickNeedsPressAndReleaseBothOnTheButton) {
    struct Case {
        Vector2 press, release;
        int clicks;
    };
    // (630, 1005) is 10 pixels from the right edge and 5 from the top, so the second case releases
    // far from the press but still on the button.
    const Case cases[] = {
        {kInside, kInside, 1},  {kInside, {630, 1005}, 1}, {kInside, kOutside, 0},
        {kOutside, kInside, 0}, {kOutside, kOutside, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tap(c.press, c.release), c.clicks)
            << c.press.x << "," << c.press.y << " -> " << c.release.x << "," << c.release.y;
    }
}

TEST_F(ButtonTest, ThePressedStateLastsWhileHeldOverTheButton) {
    Press(kInside);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->GetTintColor(), button->pressedColor);
    // Leaving the button drops the pressed look but not the press itself: coming back restores it,
    // and the release then counts one click.
    MoveTo(kOutside);
    EXPECT_FALSE(button->IsPressed());
    MoveTo(kInside);
    EXPECT_TRUE(button->IsPressed());
    Release(kInside);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, OnlyTheTopmostRaycastTargetTakesThePress) {
    // A later sibling lies on top of the button.
    Image& cover = MakeImage("Cover", canvas->GetEntity(), Vector2(400, 400), Vector2(0));
    // The cover spans (340, 760)-(740, 1160), so it takes a press at the button's centre and
    // swallows the click.
    EXPECT_EQ(Tap(kInside, kInside), 0);
    cover.SetRaycastTarget(false);
    EXPECT_EQ(Tap(kInside, kInside), 1);
    // Made a target again first, so that only the inactive entity can explain why the next press
    // gets through.
    cover.SetRaycastTarget(true);
    cover.GetEntity().SetActive(false);
    EXPECT_EQ(Tap(kInside, kInside), 1);

    // A canvas with a higher sorting order covers it even when enabled earlier; a lower one
    // does not, even when enabled later.
    Canvas& low = MakeCanvas("Low", -1);
    MakeImage("Full", low.GetEntity(), Vector2(2000, 4000), Vector2(0));
    EXPECT_EQ(Tap(kInside, kInside), 1);
    // At -2 the button's canvas falls below the other one at -1, whose 2000 x 4000 image then
    // takes the press.
    canvas->sortingOrder = -2;
    EXPECT_EQ(Tap(kInside, kInside), 0);
}

TEST_F(ButtonTest, LabelsOnTheButtonPassThePressToIt) {
    Entity& label = Entity::Create("Label", &button->GetEntity());
    label.AddComponent<UIRect>()->SetSizeDelta(Vector2(100, 40));
    auto* text = label.AddComponent<Text>();
    text->SetRaycastTarget(true);  // even a label that catches the pointer bubbles up
    // The raycast reports the label, not the button; the click below still arrives at the button,
    // its parent.
    EXPECT_EQ(ui->Raycast(kInside), text);
    EXPECT_EQ(Tap(kInside, kInside), 1);
}

TEST_F(ButtonTest, NonInteractableOrInactiveButtonsDoNotClickAndClicksRequestTheSound) {
    int sounds = 0;
    // The listener captures a local by reference and the event is reached statically, so it must
    // be removed before the test returns.
    ListenerToken token = UISoundManager::GetClickRequested().AddListener([&] { ++sounds; });
    EXPECT_EQ(Tap(kInside, kInside), 1);
    EXPECT_EQ(sounds, 1);
    button->SetInteractable(false);
    EXPECT_EQ(Tap(kInside, kInside), 0);
    button->SetInteractable(true);
    // Press and Release do not reset the counter; it is still 0 from the tap on the disabled
    // button.
    Press(kInside);
    button->SetInteractable(false);  // turned off while held
    Release(kInside);
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    button->clickSound = false;
    EXPECT_EQ(Tap(kInside, kInside), 1);
    // Still 1 from the first tap: with clickSound off the click is counted but no sound is
    // requested.
    EXPECT_EQ(sounds, 1);
    UISoundManager::GetClickRequested().RemoveListener(token);
}

TEST_F(ButtonTest, PointerOverUiCountsATouchOnlyInTheFrameItBegan) {
    Press(kInside);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_TRUE(Input::IsPointerDownOverUI());
    engine.RunFrames(1);  // still held over the button
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    // The query by pointer id still sees the held touch; only the general one is limited to the
    // frame of the press.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    Release(kInside);
    Press(kOutside);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    EXPECT_FALSE(Input::IsPointerDownOverUI());
    Release(kOutside);

    // A hidden show/hide element (kept active) hides the button from the pointer.
    auto* element = button->GetEntity().AddComponent<UIElement>();
    // Keeping the entity active makes the hidden state, not inactivity, the reason the press
    // misses.
    element->disableWhenHidden = false;
    element->Hide(true);
    // The earlier press and release on the button already counted a click.
    clicks = 0;
    Press(kInside);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    Release(kInside);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, AMousePointerIsOverUiWheneverItHoversATarget) {
    // No button is pressed here: for a mouse, hovering is enough, unlike a touch.
    pointer->PushMove(kInside, PointerKind::Mouse);
    engine.RunFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    pointer->PushMove(kOutside, PointerKind::Mouse);
    engine.RunFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST(EventSystemWithoutUiTest, NothingIsOverUiWithoutAUiSubsystem) {
    TestEngine engine;
    auto& input = engine.Get().AddSubsystem(std::make_unique<InputSubsystem>());
    // The input subsystem takes ownership of the provider; this pointer only borrows it to push
    // events.
    auto* source =
        static_cast<PointerSource*>(input.SetProvider(std::make_unique<PointerSource>()));
    source->PushDown(Vector2(540, 960));
    engine.RunFrames(1);
    EXPECT_FALSE(EventSystem::HasCurrent());
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

}  // namespace
}  // namespace nw::test
