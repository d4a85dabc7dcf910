/*
 * Scenes written as JSON text are booted through the kit's start-up, and level outcomes raised on
 * ProgressManager then show or hide the win and lose screens in them. ScreenEntity produces the
 * text for one screen, and StartLevel puts it into Level1 and boots, which has to happen before
 * anything is looked up or tapped. The tests then press buttons, or call the screens directly, and
 * check visibility, the requested scene and the number of replays. Replaying or advancing loads a
 * scene in the following frame, so objects are looked up again afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/camera_ui/KitCameraUiTypes.h"
#include "kit/camera_ui/LevelLoseScreen.h"
#include "kit/camera_ui/LevelWinScreen.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/PointerSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIElementGroup.h"
#include "platform/ui/UISubsystem.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {
namespace {

// A screen canvas: a group over one hidden panel, with the given buttons and screen component.
std::string ScreenEntity(const std::string& name, const std::string& screen,
                         const std::vector<std::string>& buttons) {
    // Buttons are 100 high and placed 200 apart, at 0, -200 and so on, so they do not overlap and
    // a tap at one's centre hits that one. They start non-interactable, which lets a test see the
    // screen switch them on.
    std::string children;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        children += std::string(i ? "," : "") + R"({"name": ")" + buttons[i] +
                    R"(", "components": [{"type": "UIRect", "sizeDelta": [300, 100],
          "anchoredPosition": [0, )" +
                    std::to_string(-200 * static_cast<int>(i)) + R"(]},
          {"type": "Image"}, {"type": "Button", "interactable": false}]})";
    }
    // References are paths from the scene root, so the group finds its panel as name/Panel. The
    // panel starts hidden and takes 0.1 s to show or hide.
    return R"({"name": ")" + name + R"(", "components": [
      {"type": "Canvas"},
      {"type": "UIElementGroup", "elements": [{"ref": ")" +
           name + R"(/Panel"}]},
      )" + screen +
           R"(],
      "children": [{"name": "Panel", "components": [
        {"type": "UIRect", "sizeDelta": [800, 800]}, {"type": "Image"},
        {"type": "UIElement", "startVisible": false, "showDuration": 0.1,
         "hideDuration": 0.1}], "children": [)" +
           children + "]}]}";
}

// The kit's outcome screens in a level scene booted through the kit's start-up, with the
// pointer driven by the test.
class LevelScreensTest : public KitCoreFixture {
protected:
    LevelScreensTest() {
        Screen::SetSize(1080, 1920);
        RegisterKitCameraUiTypes();
        InputSubsystem& input = engine.Get().AddSubsystem(std::make_unique<InputSubsystem>());
        // The subsystem takes ownership of the provider. The fixture keeps only a plain pointer to
        // it for pushing presses.
        pointer = static_cast<PointerSource*>(input.SetProvider(std::make_unique<PointerSource>()));
        engine.Get().AddSubsystem(std::make_unique<UISubsystem>());
        // The event is static and belongs to no scene, so the count carries on across level
        // reloads.
        ProgressManager::OnLevelReplayed.AddListener([this] { ++replays; });
    }
    void StartLevel(const std::string& entities) {
        WriteModule("Progress",
                    R"({"type": "ProgressManagerSettings", "AutoLoadAtSplash": false})");
        // The order sets the scene indices, counted from 0: Splash is 0, Level1 is 1 and Level2 is
        // 2. Level2's index is the pending load expected after a win.
        engine.WriteBuildList({"Splash", "Level1", "Level2"});
        engine.WriteScene("Splash", R"({"entities": []})");
        engine.WriteScene("Level1", R"({"entities": [)" + entities + "]}");
        engine.WriteScene("Level2", R"({"entities": []})");
        Boot(1);
        engine.RunFrames(1);
    }
    template <class T>
    T& Get(const std::string& path) {
        // The path must exist in the active scene and its entity must carry a T, as both results
        // are dereferenced. The reference is good only until the next scene load.
        return *engine.Get().GetActiveScene().Find(path)->GetComponent<T>();
    }
    void Tap(const std::string& name) {
        // Takes the bare name of a rect, not a path as Get does, and the rect must exist.
        const Vector2 p = *UISubsystem::GetCurrent()->FindRectCenter(name);
        pointer->PushDown(p);
        // A frame runs between down and up so that press and release are seen as separate steps of
        // a click.
        engine.RunFrames(1);
        pointer->PushUp(p);
        engine.RunFrames(1);
    }
    static int Pending() { return Engine::Get().GetSceneManager().GetPendingLoad(); }

    PointerSource* pointer = nullptr;
    int replays = 0;
};

// The paths are fixed, so this text fits only an entity named Win that is built with both
// NextButton and ReplayButton.
const char* kWin = R"({"type": "LevelWinScreen", "myUIEG": {"ref": "Win"},
    "nextBTN": {"ref": "Win/Panel/NextButton"}, "replayBTN": {"ref": "Win/Panel/ReplayButton"}})";

TEST_F(LevelScreensTest, TheWinScreenShowsOnAWinAndItsButtonsLeaveIt) {
    StartLevel(ScreenEntity("Win", kWin, {"NextButton", "ReplayButton"}));
    EXPECT_FALSE(Get<UIElementGroup>("Win").IsVisible());
    ProgressManager::FailCurrentLevel();
    EXPECT_FALSE(Get<UIElementGroup>("Win").IsVisible());
    // A lost level is not won: replayed, it can be.
    ProgressManager::ReplayCurrentLevel();
    // The replayed level is loaded in this frame. The references below are taken after it, because
    // the earlier objects went with the old scene.
    engine.RunFrames(1);
    // Cleared so that the final check counts only replays caused by the win screen, not the one
    // just requested.
    replays = 0;

    UIElementGroup& group = Get<UIElementGroup>("Win");
    Button& next = Get<Button>("Win/Panel/NextButton");
    Button& replay = Get<Button>("Win/Panel/ReplayButton");
    EXPECT_FALSE(group.IsVisible());
    ProgressManager::CompleteCurrentLevel();
    // The screen reacts within the call, with no frame run, and switches on both buttons, which
    // the scene declares as off.
    EXPECT_TRUE(group.IsVisible());
    EXPECT_TRUE(next.IsInteractable());
    EXPECT_TRUE(replay.IsInteractable());
    // Longer than the panel's show time of 0.1 s, so the click comes when the screen is fully
    // open.
    engine.RunSeconds(0.2f);

    next.Click();
    // The click only requests the load, and Level2 becomes active in the next frame. Until then
    // both buttons are off, so neither can be used for a second request.
    EXPECT_EQ(Pending(), 2);
    EXPECT_FALSE(next.IsInteractable());
    EXPECT_FALSE(replay.IsInteractable());
    // IsVisible changes as soon as hiding begins, although the panel's hide takes 0.1 s.
    EXPECT_FALSE(group.IsVisible());
    engine.RunFrames(1);
    EXPECT_EQ(engine.Get().GetActiveScene().GetName(), "Level2");
    EXPECT_EQ(ProgressManager::GetCurrentLevelNumber(), 2);
    EXPECT_EQ(replays, 0);
}

TEST_F(LevelScreensTest, TheWinScreensReplayButtonReplaysAndHides) {
    StartLevel(ScreenEntity("Win", kWin, {"NextButton", "ReplayButton"}));
    ProgressManager::CompleteCurrentLevel();
    engine.RunSeconds(0.2f);
    // Goes through the pointer and the UI's hit test, where the previous test calls Click
    // directly.
    Tap("ReplayButton");
    EXPECT_EQ(replays, 1);
    // A replay keeps the level number at 1 and loads the same scene, where Next would have led to
    // 2.
    EXPECT_EQ(ProgressManager::GetCurrentLevelNumber(), 1);
    EXPECT_EQ(engine.Get().GetActiveScene().GetName(), "Level1");
}

TEST_F(LevelScreensTest, ScreensWithoutButtonsStillShowAndHide) {
    // Neither screen is given a button reference. Showing, hiding and the direct calls to Replay
    // and Next must all work without one.
    StartLevel(
        ScreenEntity("Win", R"({"type": "LevelWinScreen", "myUIEG": {"ref": "Win"}})", {}) + "," +
        ScreenEntity("Lose", R"({"type": "LevelLoseScreen", "myUIEG": {"ref": "Lose"}})", {}));
    ProgressManager::FailCurrentLevel();
    EXPECT_TRUE(Get<UIElementGroup>("Lose").IsVisible());
    Get<LevelLoseScreen>("Lose").Replay();
    EXPECT_FALSE(Get<UIElementGroup>("Lose").IsVisible());
    EXPECT_EQ(replays, 1);

    // Lets the replayed level load, so the win below reaches the new scene's screens.
    engine.RunFrames(1);
    ProgressManager::CompleteCurrentLevel();
    EXPECT_TRUE(Get<UIElementGroup>("Win").IsVisible());
    Get<LevelWinScreen>("Win").Next();
    EXPECT_FALSE(Get<UIElementGroup>("Win").IsVisible());
}

TEST_F(LevelScreensTest, TheKitLoseScreenShowsOnALossAndReplays) {
    StartLevel(ScreenEntity("Lose", R"({"type": "LevelLoseScreen", "myUIEG": {"ref": "Lose"},
        "replayBTN": {"ref": "Lose/Panel/ReplayButton"}})",
                            {"ReplayButton"}));
    UIElementGroup& group = Get<UIElementGroup>("Lose");
    Button& replay = Get<Button>("Lose/Panel/ReplayButton");
    ProgressManager::FailCurrentLevel();
    EXPECT_TRUE(group.IsVisible());
    EXPECT_TRUE(replay.IsInteractable());
    engine.RunSeconds(0.2f);
    Tap("ReplayButton");
    EXPECT_EQ(replays, 1);

    // In the replayed level a win leaves it hidden.
    engine.RunFrames(1);
    // The earlier loss must not carry over: the reloaded lose screen starts hidden and does not
    // answer to a win.
    ProgressManager::CompleteCurrentLevel();
    EXPECT_FALSE(Get<UIElementGroup>("Lose").IsVisible());
}

TEST_F(LevelScreensTest, ADisabledScreenNoLongerListens) {
    StartLevel(ScreenEntity("Win", kWin, {"NextButton", "ReplayButton"}));
    LevelWinScreen& win = Get<LevelWinScreen>("Win");
    // Disabled before the win, so the screen should miss the outcome and stay hidden.
    win.SetEnabled(false);
    ProgressManager::CompleteCurrentLevel();
    EXPECT_FALSE(Get<UIElementGroup>("Win").IsVisible());
    // The button starts off and the disabled screen never switched it on. It is forced on here so
    // that the click gets through and a listener still attached would show up as a replay.
    Get<Button>("Win/Panel/ReplayButton").SetInteractable(true);
    Get<Button>("Win/Panel/ReplayButton").Click();
    EXPECT_EQ(replays, 0);
}

}  // namespace
}  // namespace nw::test
