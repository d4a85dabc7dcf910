// The tutorial's screen aids: the highlighter's layers, lifts and hand, the guide box and the
// typewriter.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/casual/Typewriter.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/WavFileWriter.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRaycaster.h"
#include "platform/ui/UISoundManager.h"
#include "tests/kit/casual/TutorialFixture.h"

namespace nw::test {
namespace {

// Loads the UI once and runs one frame, so that each test starts with components that are awake
// and a layout that has settled.
class HighlighterTest : public TutorialFixture {
protected:
    HighlighterTest() {
        LoadUi();
        engine.RunFrames(1);
        // Taken after the load, which creates the highlighter. It may be null if none woke up; the
        // first test asserts that it is not.
        highlighter = Highlighter::Instance.Get();
    }
    Highlighter* highlighter = nullptr;
};

TEST_F(HighlighterTest, TheBackgroundAndTheHandSortAboveTheUiAtTheirOrders) {
    ASSERT_NE(highlighter, nullptr);
    Canvas& dim = Get<Canvas>("UI/Dim");
    Canvas& hand = Get<Canvas>("UI/Hand");
    EXPECT_TRUE(dim.overrideSorting);
    // 20 for the dimming and 22 for the hand leave 21 free between them, which is where lifted
    // entities go.
    EXPECT_EQ(dim.sortingOrder, 20);
    EXPECT_TRUE(hand.overrideSorting);
    EXPECT_EQ(hand.sortingOrder, 22);
    EXPECT_FLOAT_EQ(highlighter->bgHidingDuration, 0.35f);
}

TEST_F(HighlighterTest, ALiftedEntitySitsBetweenTheDimmingAndTheHandAndStaysTouchable) {
    Entity& target = Find("UI/Target");
    Image& targetImage = Get<Image>("UI/Target");
    // Remembered before the lift, to show later that a canvas of its own does not move the button.
    const Vector2 centre = CentreOf("UI/Target");

    // The hand points at the same target, so it lies above the button during the press check below
    // and must not take the press itself.
    highlighter->ShowHand(&Get<UIRect>("UI/Target"));
    highlighter->HighlightUIObjects({Ref<Entity>(&target)});
    // Nothing changes before the end of the frame.
    EXPECT_EQ(target.GetComponent<Canvas>(), nullptr);
    EXPECT_TRUE(highlighter->highlightedUIObjects.empty());
    engine.RunFrames(1);
    Canvas* lift = target.GetComponent<Canvas>();
    ASSERT_NE(lift, nullptr);
    EXPECT_TRUE(lift->overrideSorting);
    EXPECT_EQ(lift->sortingOrder, 21);
    // The raycaster comes with the added canvas and has to be removed with it again, as checked
    // after Dehighlight.
    EXPECT_NE(target.GetComponent<UIRaycaster>(), nullptr);
    ASSERT_EQ(highlighter->highlightedUIObjects.size(), 1u);
    EXPECT_TRUE(Get<UIElement>("UI/Dim").IsVisible());
    // Listed from bottom to top: root UI, dimming, lifted button, hand.
    EXPECT_EQ(Canvas::GetSortedLayers(),
              (std::vector<Canvas*>{&Get<Canvas>("UI"), &Get<Canvas>("UI/Dim"), lift,
                                    &Get<Canvas>("UI/Hand")}));
    engine.RunSeconds(0.5f);
    // The lifted button keeps its place and takes the press over the dimming.
    EXPECT_EQ(CentreOf("UI/Target"), centre);
    EXPECT_EQ(ui->Raycast(centre), &targetImage);

    highlighter->Dehighlight();
    // These two answers change at once, although the dimming still fades and the added components
    // stay until the next frame.
    EXPECT_FALSE(Get<UIElement>("UI/Dim").IsVisible());
    EXPECT_TRUE(highlighter->highlightedUIObjects.empty());
    engine.RunFrames(1);
    EXPECT_EQ(target.GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(target.GetComponent<UIRaycaster>(), nullptr);
    // Half a second outlasts the 0.35 s the dimming takes to hide; while it is still there it
    // could catch the press.
    engine.RunSeconds(0.5f);
    // The dimming has gone too, so the press reaches the button through the root canvas.
    EXPECT_EQ(ui->Raycast(centre), &targetImage);
}

TEST_F(HighlighterTest, ClearingTheListKeepsTheBackgroundAndRemovesOnlyWhatWasAdded) {
    Entity& target = Find("UI/Target");
    highlighter->HighlightUIObjects({Ref<Entity>(&target)});
    engine.RunFrames(1);
    // Unlike Dehighlight, this puts the entities back but leaves the screen dimmed, so that
    // another set can be lifted without a flicker in between.
    highlighter->ClearHighlightedList();
    engine.RunFrames(1);
    EXPECT_TRUE(Get<UIElement>("UI/Dim").IsVisible());
    EXPECT_EQ(target.GetComponent<Canvas>(), nullptr);
    // The root canvas, which highlighting did not add, is untouched.
    EXPECT_NE(Find("UI").GetComponent<Canvas>(), nullptr);
}

TEST_F(HighlighterTest, TheHandMovesOntoItsTargetAndHides) {
    UIRect& target = Get<UIRect>("UI/Target");
    highlighter->ShowHand(&target);
    engine.RunFrames(1);
    EXPECT_TRUE(Get<UIElement>("UI/Hand").IsVisible());
    // The hand is placed by the time one frame has run, so the centres are compared after it and
    // not right after ShowHand.
    EXPECT_EQ(CentreOf("UI/Hand"), CentreOf("UI/Target"));
    highlighter->HideHand();
    EXPECT_FALSE(Get<UIElement>("UI/Hand").IsVisible());
}

TEST_F(HighlighterTest, TheGuideBoxMovesToTheChosenPlaceWithItsText) {
    GuideBox* box = GuideBox::Instance.Get();
    ASSERT_NE(box, nullptr);
    // The number is an index into the configured positions; 1 is UI/Bottom in the fixture's scene.
    box->ShowGuide("Stand still", 1);
    engine.RunFrames(1);
    EXPECT_TRUE(Get<UIElement>("UI/Guide/Box").IsVisible());
    EXPECT_EQ(Get<Text>("UI/Guide/Box/Text").GetText(), "Stand still");
    EXPECT_EQ(CentreOf("UI/Guide/Box"), CentreOf("UI/Bottom"));
    // A position that is not configured is reported and leaves the box where it is.
    LogCapture log;
    // Only the move is given up for an unknown index. The new text is still shown, so the player
    // does not keep reading the old hint.
    box->ShowGuide("Elsewhere", 2);
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains("no guide position 2"));
    EXPECT_EQ(CentreOf("UI/Guide/Box"), CentreOf("UI/Bottom"));
    EXPECT_EQ(Get<Text>("UI/Guide/Box/Text").GetText(), "Elsewhere");
    box->HideGuide();
    EXPECT_FALSE(Get<UIElement>("UI/Guide/Box").IsVisible());
}

// Counts clicks by listening to the sound requests, so the tests do not depend on a device playing
// anything.
class TypewriterTest : public TutorialFixture {
protected:
    TypewriterTest() {
        InstallAudio(engine.Get(), std::make_unique<HeadlessAudioDevice>());
        // A short silent click.
        const std::filesystem::path file =
            std::filesystem::path(engine.GetAssets().GetPath()) / "resources/audio/Click.wav";
        // Opening a file for writing does not create its folders, so they are made first.
        std::filesystem::create_directories(file.parent_path());
        // 80 samples at 8000 per second last 10 ms. The vector starts out as zeros, which makes
        // the clip silent.
        std::vector<std::int16_t> samples(80);
        WavFileWriter writer;
        std::string error;
        EXPECT_TRUE(writer.Open(file.string(), 1, 8000, &error)) << error;
        writer.Write(samples.data(), samples.size());
        // The file has to be complete before a scene loads it as the click sound.
        EXPECT_TRUE(writer.Close());
        clicks = UISoundManager::GetSoundRequested().AddListener(
            [this](AudioClip*, float volume) { volumes.push_back(volume); });
    }
    // The signal is static and outlives the fixture; a listener left behind would write into a
    // destroyed vector in the next test.
    ~TypewriterTest() override { UISoundManager::GetSoundRequested().RemoveListener(clicks); }

    std::vector<float> volumes;
    ListenerToken clicks;
};

TEST_F(TypewriterTest, TypesLetterByLetterIntoTheUiTextWithAClickEach) {
    // Letters are due at 0.2, 0.3, 0.4 and 0.5 s. The checks near 0.25 and 0.35 s fall between two
    // letters, so a frame more or less does not change the result.
    LoadUi(R"(, {"name": "Label", "components": [{"type": "Text"},
        {"type": "Typewriter", "textToType": "Hack", "startAfter": 0.2,
         "durationBetweenLetters": 0.1, "clickSFX": {"asset": "audio/Click"}}]})");
    Text& text = Get<Text>("Label");
    Typewriter& writer = Get<Typewriter>("Label");
    engine.RunFrames(1);
    // False for a UI Text and true for a TextMesh, as the next test shows: the writer picks its
    // output by the component it finds beside it.
    EXPECT_FALSE(writer.normalTextMesh);
    EXPECT_EQ(text.GetText(), "");
    engine.RunSeconds(0.25f);
    EXPECT_EQ(text.GetText(), "H");
    engine.RunSeconds(0.1f);
    EXPECT_EQ(text.GetText(), "Ha");
    engine.RunSeconds(1);
    EXPECT_EQ(text.GetText(), "Hack");
    // One request per letter of "Hack", each at full volume.
    EXPECT_EQ(volumes, (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(TypewriterTest, RestartingMidTextTypesAgainFromEmptyAndTheOldTypingStops) {
    LoadUi(R"(, {"name": "Label", "components": [{"type": "TextMesh"},
        {"type": "Typewriter", "textToType": "abcdef", "durationBetweenLetters": 0.1}]})");
    TextMesh& mesh = Get<TextMesh>("Label");
    Typewriter& writer = Get<Typewriter>("Label");
    engine.RunSeconds(0.35f);
    EXPECT_TRUE(writer.normalTextMesh);
    const std::size_t before = mesh.GetText().size();
    // Makes sure that typing was well under way; restarting an almost empty text would prove
    // little.
    ASSERT_GE(before, 3u);
    writer.StartTyping();
    // The restart empties the text immediately, without waiting for a frame.
    EXPECT_EQ(writer.curText, "");
    engine.RunSeconds(0.05f);
    EXPECT_EQ(mesh.GetText(), "a");
    // Only one routine types: each letter comes once, in order, a tenth of a second apart.
    engine.RunSeconds(0.2f);
    // A quarter of a second after the restart the letters due at 0, 0.1 and 0.2 s are there. A
    // surviving first routine would have added more.
    EXPECT_EQ(mesh.GetText(), "abc");
    engine.RunSeconds(1);
    EXPECT_EQ(mesh.GetText(), "abcdef");
}

}  // namespace
}  // namespace nw::test
