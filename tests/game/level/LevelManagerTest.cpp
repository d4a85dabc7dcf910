#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "game/level/LevelLoseScreen.h"
#include "kit/camera_ui/LevelWinScreen.h"
#include "kit/core/PlayerPrefKeys.h"
#include "kit/motion/ScaleMotionControl.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElementGroup.h"
#include "tests/game/level/LevelFixture.h"

namespace nw::test {
namespace {

using LevelManagerTest = LevelFixture;

TEST_F(LevelManagerTest, WalkingIntoTheWinAreaWinsTheLevelOnce) {
    StartLevel();
    const std::string trace = OpenTrace();
    EXPECT_EQ(Get<Text>("Hud/LevelText").GetText(), "Level 1");
    LevelManager& manager = GetManager();
    Player& player = GetPlayer();
    Joystick& joystick = Get<Joystick>("JoystickCanvas");
    ASSERT_EQ(player.GetJoystick(), &joystick);
    EXPECT_TRUE(manager.IsLevelActive());
    EXPECT_TRUE(player.GetCanMove());

    // Push the joystick straight up: the player runs toward +z into the win area.
    Press({540, 500});
    MoveTo({540, 700});
    for (int i = 0; i < 300 && manager.IsLevelActive(); ++i) engine.RunFrames(1);
    ASSERT_FALSE(manager.IsLevelActive());
    EXPECT_EQ(Count("OnLevelCompleted"), 1);
    EXPECT_FALSE(Find("WinArea").IsActiveSelf());
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::CurrentLevel, -1), 2);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::LevelIndex, -1), 2);
    EXPECT_GE(Coins(), 100);
    EXPECT_LE(Coins(), 150);
    EXPECT_FALSE(player.GetCanMove());
    EXPECT_FALSE(joystick.IsBeingController());
    EXPECT_TRUE(Get<UIElementGroup>("WinScreen").IsVisible());
    EXPECT_TRUE(Get<Button>("WinScreen/Panel/Card/NextButton").IsInteractable());

    // The body runs on until 0.5 s after the win, then stops and idles.
    Rigidbody& body = Get<Rigidbody>("Player");
    engine.RunSeconds(0.3f);
    EXPECT_GT(glm::length(body.GetVelocity()), 1.0f);
    engine.RunSeconds(0.3f);
    EXPECT_NEAR(body.GetVelocity().z, 0, 0.3f);
    EXPECT_EQ(player.GetAnimationState(), Player::AnimationStates::IdleDefault);
    engine.RunFrames(2);
    EXPECT_EQ(Get<Animator>("Player/Model").GetCurrentStateName(), "IdleDefault");
    Release({540, 700});

    // The walk won once; the next level loads from the win screen's button.
    engine.RunSeconds(0.5f);
    Tap("NextButton");
    EXPECT_EQ(Count("OnLevelCompleted"), 1);
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 2);
    EXPECT_TRUE(LevelManager::Instance->IsLevelActive());
    EXPECT_EQ(Get<Text>("Hud/LevelText").GetText(), "Level 2");
    EXPECT_EQ(TraceLines(trace, "\"click\"").size(), 1u);
}

// A win stores "CURRENT_LEVEL" plus one and the build index after the won scene, wrapping to 1
// on the last scene of the build list.
struct CounterCase {
    int scene;
    int storedLevel;  // -1: none stored
    int currentLevel;
    int levelIndex;
};
std::ostream& operator<<(std::ostream& out, const CounterCase& c) {
    return out << "scene " << c.scene << ", stored " << c.storedLevel;
}

class LevelCountersTest : public LevelFixture, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(LevelCountersTest, AdvanceOnAWin) {
    const CounterCase& c = GetParam();
    if (c.storedLevel >= 0) Prefs::SetInt(PlayerPrefKeys::CurrentLevel, c.storedLevel);
    StartLevel(c.scene);
    EXPECT_EQ(GetManager().GetCurrentLevel(), c.storedLevel < 0 ? 1 : c.storedLevel);
    ProgressManager::CompleteCurrentLevel();
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::CurrentLevel, -1), c.currentLevel);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::LevelIndex, -1), c.levelIndex);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LevelCountersTest,
                         ::testing::Values(CounterCase{1, -1, 2, 2}, CounterCase{2, 7, 8, 1},
                                           // the top of the int range stays, never wraps
                                           CounterCase{1, 2147483647, 2147483647, 2}));

TEST_F(LevelManagerTest, AWinPaysOneHundredToOneHundredAndFiftyCoins) {
    StartLevel();
    std::set<int> paid;
    for (int i = 0; i < 2000; ++i) {
        const float before = Coins();
        GetManager().WonCurrentLevel();
        paid.insert(static_cast<int>(Coins() - before));
    }
    EXPECT_EQ(*paid.begin(), 100);
    EXPECT_EQ(*paid.rbegin(), 150);
    EXPECT_EQ(paid.size(), 51u);
}

TEST_F(LevelManagerTest, AfterALossTheWinAreaIsClosedAndTheLevelReplaysOneSecondLater) {
    StartLevel();
    Player& player = GetPlayer();
    ProgressManager::FailCurrentLevel();
    EXPECT_FALSE(GetManager().IsLevelActive());
    EXPECT_FALSE(Find("WinArea").IsActiveSelf());
    EXPECT_FALSE(player.GetCanMove());
    // The game's lose screen stays hidden while it waits.
    EXPECT_FALSE(Get<UIElementGroup>("LoseScreen").IsVisible());
    EXPECT_TRUE(Get<Button>("LoseScreen/Panel/Card/ReplayButton").IsInteractable());

    // Carried into the closed win area, the player completes nothing.
    player.GetTransform().SetPosition({0, 0, 10});
    engine.RunSeconds(0.8f);
    EXPECT_EQ(Count("OnLevelCompleted"), 0);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::CurrentLevel, -1), -1);
    EXPECT_EQ(Count("OnLevelReplayed"), 0);

    engine.RunSeconds(0.25f);
    EXPECT_EQ(Count("OnLevelReplayed"), 1);
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 1);
    EXPECT_TRUE(LevelManager::Instance->IsLevelActive());
    EXPECT_TRUE(Find("WinArea").IsActiveSelf());
}

TEST_F(LevelManagerTest, ASecondFailureIsIgnoredAndTheLevelReplaysOnceASecondAfterTheFirst) {
    StartLevel();
    ProgressManager::FailCurrentLevel();
    engine.RunSeconds(0.5f);
    ProgressManager::FailCurrentLevel();
    EXPECT_EQ(Count("OnLevelFailed"), 1);
    engine.RunSeconds(0.4f);
    EXPECT_EQ(Count("OnLevelReplayed"), 0);
    engine.RunSeconds(0.15f);
    EXPECT_EQ(Count("OnLevelReplayed"), 1);
    engine.RunSeconds(2.0f);
    EXPECT_EQ(Count("OnLevelReplayed"), 1);
}

TEST_F(LevelManagerTest, TheGameLoseScreensButtonReplaysAtOnce) {
    StartLevel();
    ProgressManager::FailCurrentLevel();
    Get<game::LevelLoseScreen>("LoseScreen").Replay();
    EXPECT_EQ(Count("OnLevelReplayed"), 1);
}

TEST_F(LevelManagerTest, CompletingTheGameLeavesTheLevelRunning) {
    StartLevel(2, R"("LoopLevels": false)");
    ProgressManager::CompleteCurrentLevel();
    EXPECT_EQ(Count("OnGameCompleted"), 1);
    EXPECT_EQ(Count("OnLevelCompleted"), 0);
    EXPECT_TRUE(GetManager().IsLevelActive());
    EXPECT_TRUE(Find("WinArea").IsActiveSelf());
    EXPECT_TRUE(GetPlayer().GetCanMove());
    EXPECT_FALSE(Get<UIElementGroup>("WinScreen").IsVisible());
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::CurrentLevel, -1), -1);
}

TEST_F(LevelManagerTest, ReEnablingTheManagerDoesNotRewardAWinTwice) {
    StartLevel();
    LevelManager& manager = GetManager();
    manager.SetEnabled(false);
    manager.SetEnabled(true);
    ProgressManager::CompleteCurrentLevel();
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::CurrentLevel, -1), 2);
    EXPECT_LE(Coins(), 150);
}

// The shipped win screen: its card pops in with the screen, springing past its size before it
// settles exactly on it, and shrinks away when the screen hides; the win area's floor marker
// breathes meanwhile while the trigger itself keeps its size.
TEST_F(LevelManagerTest, TheWinCardPopsInWithTheScreenAndTheWinAreaMarkerBreathes) {
    StartLevel();
    Transform& marker = Find("WinArea/Marker").GetTransform();
    float smallest = 1;
    for (int i = 0; i < 90; ++i) {
        engine.RunFrames(1);
        smallest = std::min(smallest, marker.GetLocalScale().x);
        EXPECT_EQ(marker.GetLocalScale().y, 1.0f);
    }
    EXPECT_LT(smallest, 0.085f);
    EXPECT_GE(smallest, 0.08f);
    EXPECT_EQ(Find("WinArea").GetTransform().GetLocalScale(), Vector3(4, 1, 4));

    ProgressManager::CompleteCurrentLevel();
    Transform& card = Find("WinScreen/Panel/Card").GetTransform();
    EXPECT_EQ(card.GetLocalScale().x, 0.0f) << "it starts from nothing";
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        engine.RunFrames(1);
        largest = std::max(largest, card.GetLocalScale().x);
    }
    EXPECT_GT(largest, 1.02f);
    EXPECT_EQ(card.GetLocalScale(), Vector3(1));

    // Hidden, as the replay hides it before the level reloads (at the next frame, which
    // leaves no time to watch the card), it shrinks away.
    Get<LevelWinScreen>("WinScreen").myUIEG->Hide();
    engine.RunSeconds(0.1f);
    EXPECT_LT(card.GetLocalScale().x, 1.0f);
    EXPECT_FALSE(Get<ScaleMotionControl>("WinScreen/Panel/Card").IsVisible());
}

}  // namespace
}  // namespace nw::test
