/*
 * Checks level progression: how a level number maps to a scene of the build list, and how wins,
 * losses, replays and scene loads change the current and the stored number. The mapping test sets
 * the number by hand without booting. Most other tests boot a small game, call ProgressManager and
 * compare a journal of scene loads and events, in order. A requested load is only queued and
 * happens in a later frame, so the tests look at the state between call and load as well. The
 * current number lives in ProgressManager's statics and the stored one in Prefs, and the two can
 * differ.
 */
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/core/KitCoreTypes.h"
#include "kit/core/ProgressManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "tests/kit/core/KitCoreFixture.h"

namespace nw::test {
namespace {

using PM = ProgressManager;

// Takes bare JSON members without a leading comma. An empty string leaves only the type, so the
// settings keep their defaults.
std::string Module(const std::string& fields) {
    return R"({"type": "ProgressManagerSettings")" + (fields.empty() ? "" : ", " + fields) + "}";
}

// With N = sceneCount - level1Index level scenes, levels 1 to N map to level1Index + level - 1.
// Later levels cycle through the stretch from the loop start S to N, at level1Index + S - 1 +
// (level - N - 1) % (N - S + 1). For B=1, 11 scenes and S=4, N is 10 and the stretch is 7 long:
// level 17 gives 4 + 6 % 7 = 10, and level 18 gives 4 + 7 % 7 = 4.
TEST(ProgressMappingTest, LevelNumbersMapToLevelScenesAndLoop) {
    struct Case {
        int level1Index;
        int sceneCount;
        bool changeLoopStart;
        int loopStartLevel;
        int level;
        int expectedIndex;
    };
    const Case cases[] = {
        // Splash at 0, ten level scenes at 1..10.
        {1, 11, false, 1, 1, 1},
        {1, 11, false, 1, 7, 7},
        {1, 11, false, 1, 10, 10},
        {1, 11, false, 1, 11, 1},
        {1, 11, false, 1, 25, 5},
        {1, 11, true, 4, 10, 10},
        {1, 11, true, 4, 11, 4},
        {1, 11, true, 4, 17, 10},
        {1, 11, true, 4, 18, 4},
        {1, 11, true, 4, 25, 4},
        // Two non-level scenes before nine level scenes at 2..10.
        {2, 11, false, 1, 9, 10},
        {2, 11, false, 1, 10, 2},
        {2, 11, true, 3, 10, 4},
        // No looping stretch (the loop starts past the last level): stays on the last level.
        {1, 11, true, 12, 11, 10},
        {1, 11, true, 12, 30, 10},
        // No level scenes at all: the first level index, never a division by zero.
        {1, 1, false, 1, 1, 1},
        {1, 1, false, 1, 5, 1},
        // A loop start below 1 is read as 1.
        {1, 11, true, 0, 11, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "B=" << c.level1Index << " scenes=" << c.sceneCount
                     << " loopStart=" << c.loopStartLevel << " level=" << c.level);
        LogCapture log;
        // This test has no fixture, so each case makes its own engine and does the registration,
        // resets and initialisation itself. Only the build list is written, with no scene files,
        // since no scene gets loaded.
        TestEngine engine;
        std::vector<std::string> scenes;
        for (int i = 0; i < c.sceneCount; ++i) scenes.push_back("S" + std::to_string(i));
        engine.WriteBuildList(scenes);
        engine.GetAssets().Write(
            "resources/Velno Settings/Progress.json",
            Module("\"Level1IndexInBuild\": " + std::to_string(c.level1Index) +
                   ", \"ChangeLoopStartLevel\": " + (c.changeLoopStart ? "true" : "false") +
                   ", \"LoopStartLevel\": " + std::to_string(c.loopStartLevel)));
        std::string error;
        ASSERT_TRUE(
            engine.Get().GetSceneManager().LoadBuildList(engine.GetAssets().GetPath(), error));
        RegisterKitCoreTypes();
        VelnoSettings::ResetForTesting();
        PM::ResetForTesting();
        VelnoSettings::Initialize();
        PM::Initialize();
        // Setting the number directly leaves the stored preference out of the result; the index
        // has to be recalculated by hand afterwards.
        PM::curLevelNumber = c.level;
        PM::CalculateCurrentLevelBuildIndex();
        EXPECT_EQ(PM::GetCurrentLevelIndexInBuild(), c.expectedIndex);
        // The statics outlive the case's engine, so they are reset before the next case builds
        // another one.
        PM::ResetForTesting();
        VelnoSettings::ResetForTesting();
    }
}

// A game of a splash scene and three level scenes; the journal records scene loads and the
// five events with the current level number.
class ProgressManagerTest : public KitCoreFixture {
protected:
    // The scene-loaded event is static and its listener captures this, so it has to be removed
    // before the journal is destroyed.
    ~ProgressManagerTest() override { SceneManager::GetSceneLoaded().RemoveListener(loadedToken_); }
    // A stored level number must be set before this call, because booting reads it. The listeners
    // are added ahead of Boot so that the load of the first scene reaches the journal too.
    void StartGame(const std::string& moduleFields, int firstScene = 0, bool withModule = true) {
        WriteScenes({"Splash", "Level1", "Level2", "Level3"});
        if (withModule) WriteModule("Progress", Module(moduleFields));
        loadedToken_ = SceneManager::GetSceneLoaded().AddListener(
            [this](Scene* s, LoadSceneMode) { journal.push_back("loaded " + s->GetName()); });
        Note(PM::OnLevelStarted, "OnLevelStarted");
        Note(PM::OnLevelCompleted, "OnLevelCompleted");
        Note(PM::OnLevelFailed, "OnLevelFailed");
        Note(PM::OnLevelReplayed, "OnLevelReplayed");
        Note(PM::OnGameCompleted, "OnGameCompleted");
        Boot(firstScene);
    }
    // The name is copied into the listener, which outlives this call, while the level number is
    // read when the event is raised. An entry therefore shows the number the listeners see at that
    // moment.
    void Note(GameEvent& event, const std::string& name) {
        event.AddListener(
            [this, name] { journal.push_back(name + " " + std::to_string(PM::curLevelNumber)); });
    }
    // Returns -1 when no number is stored, a value that cannot be mistaken for a level, as saved
    // numbers are at least 1.
    static int Stored() { return Prefs::GetInt(PM::LevelNumberKey, -1); }
    // Gives the build index of the queued scene load, or -1 when none is waiting.
    static int Pending() { return Engine::Get().GetSceneManager().GetPendingLoad(); }
    // Runs frames and returns the journal entries they added.
    std::vector<std::string> Frames(int count = 1) {
        // Entries from before the frames are dropped, so whatever a test wants to check of them
        // must be taken first.
        journal.clear();
        engine.RunFrames(count);
        return TakeJournal();
    }
    // Leaves the journal empty, so the next check sees only newer entries.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;

private:
    ListenerToken loadedToken_;
};

using Steps = std::vector<std::string>;

TEST_F(ProgressManagerTest, FirstStartLoadsLevelOneFromTheSplash) {
    StartGame("");
    EXPECT_EQ(TakeJournal(), Steps{"loaded Splash"});
    EXPECT_EQ(PM::GetCurrentLevelNumber(), 1);
    EXPECT_EQ(PM::GetCurrentLevelIndexInBuild(), 1);
    EXPECT_EQ(Frames(), (Steps{"loaded Level1", "OnLevelStarted 1"}));
    // A level scene queues no further load, unlike the splash, so more frames add nothing.
    EXPECT_EQ(Frames(3), Steps{});
}

TEST_F(ProgressManagerTest, WinStoresNextNumberAndNextLevelLoadsIt) {
    StartGame("");
    Frames();
    PM::CompleteCurrentLevel();
    EXPECT_EQ(TakeJournal(), Steps{"OnLevelCompleted 1"});
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(PM::curLevelNumber, 1);  // changes only when the next level is loaded

    PM::LoadNextLevel();
    EXPECT_EQ(TakeJournal(), Steps{});
    EXPECT_EQ(PM::curLevelNumber, 2);
    // The win already stored 2, so moving on must not raise the number a second time to 3.
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(Frames(), (Steps{"loaded Level2", "OnLevelStarted 2"}));
}

// Level 2 is used so that a replay which wrongly fell back to the first level would show.
TEST_F(ProgressManagerTest, LossThenReplayReloadsTheSameLevel) {
    Prefs::SetInt(PM::LevelNumberKey, 2);
    StartGame("");
    Frames();
    PM::FailCurrentLevel();
    EXPECT_EQ(TakeJournal(), Steps{"OnLevelFailed 2"});
    EXPECT_EQ(Stored(), 2);
    PM::ReplayCurrentLevel();
    EXPECT_EQ(TakeJournal(), Steps{"OnLevelReplayed 2"});
    EXPECT_EQ(Frames(), (Steps{"loaded Level2", "OnLevelStarted 2"}));
}

TEST_F(ProgressManagerTest, ReplayAtTheWinScreenUndoesTheEarlyIncrease) {
    StartGame("");
    Frames();
    PM::CompleteCurrentLevel();
    ASSERT_EQ(Stored(), 2);
    // Listeners of OnLevelReplayed run before the number is stored and before the load.
    PM::OnLevelReplayed.AddListener([this] {
        journal.push_back("stored " + std::to_string(Stored()) + " pending " +
                          std::to_string(Pending()));
    });
    // Drops the entry of the win, leaving only what the replay adds.
    TakeJournal();
    PM::ReplayCurrentLevel();
    // Shows the order inside the replay: the event comes first, while 2 is still stored and
    // nothing is queued. Only then is 1 stored again and the scene at build index 1 queued.
    EXPECT_EQ(TakeJournal(), (Steps{"OnLevelReplayed 1", "stored 2 pending -1"}));
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Pending(), 1);
}

TEST_F(ProgressManagerTest, WithoutIncreaseAtWinScreenTheNumberIsStoredWhenLeaving) {
    StartGame(R"("IncreaseAtWinScreen": false)");
    Frames();
    PM::CompleteCurrentLevel();
    EXPECT_EQ(TakeJournal(), Steps{"OnLevelCompleted 1"});
    // Nothing has been stored yet, neither by the first start nor by the win.
    EXPECT_EQ(Stored(), -1);
    PM::LoadNextLevel();
    EXPECT_EQ(Stored(), 2);
}

TEST_F(ProgressManagerTest, LastLevelWithoutLoopingCompletesTheGame) {
    Prefs::SetInt(PM::LevelNumberKey, 3);
    StartGame(R"("LoopLevels": false)");
    Frames();
    EXPECT_EQ(PM::GetNextLevelNumber(), 3);
    // With the key gone, any write by the completion would show, even one of the unchanged number
    // 3.
    Prefs::DeleteKey(PM::LevelNumberKey);
    TakeJournal();
    PM::CompleteCurrentLevel();
    // The game-completed event takes the place of the level-completed one; the two are not raised
    // together.
    EXPECT_EQ(TakeJournal(), Steps{"OnGameCompleted 3"});
    EXPECT_EQ(Stored(), -1);  // nothing stored
    // With no level after the third, the next level is the third again, and it is loaded and
    // started anew.
    PM::LoadNextLevel();
    EXPECT_EQ(PM::curLevelNumber, 3);
    EXPECT_EQ(Frames(), (Steps{"loaded Level3", "OnLevelStarted 3"}));

    // One level before the end the number still goes up, so only the last level is held back.
    PM::curLevelNumber = 2;
    EXPECT_EQ(PM::GetNextLevelNumber(), 3);
}

TEST_F(ProgressManagerTest, LastLevelWithLoopingGoesOnToTheFirstScene) {
    Prefs::SetInt(PM::LevelNumberKey, 3);
    StartGame("");
    Frames();
    TakeJournal();
    PM::CompleteCurrentLevel();
    EXPECT_EQ(TakeJournal(), Steps{"OnLevelCompleted 3"});
    EXPECT_EQ(Stored(), 4);
    PM::LoadNextLevel();
    EXPECT_EQ(PM::curLevelNumber, 4);
    // The number keeps growing while the scenes repeat: with three level scenes from index 1,
    // level 4 gives 1 + (4 - 3 - 1) % 3 = 1.
    EXPECT_EQ(PM::curLevelIndexBuild, 1);
    EXPECT_EQ(Frames(), (Steps{"loaded Level1", "OnLevelStarted 4"}));
}

TEST_F(ProgressManagerTest, StartedInALevelSceneKeepsTheStoredNumber) {
    Prefs::SetInt(PM::LevelNumberKey, 7);
    // Booting at build index 2 skips the splash. The current number is taken from the scene, 2 - 1
    // + 1 = 2, and not from the stored 7, which must survive the session's start.
    StartGame("", 2);
    EXPECT_EQ(TakeJournal(), (Steps{"loaded Level2", "OnLevelStarted 2"}));
    EXPECT_EQ(PM::curLevelNumber, 2);
    EXPECT_EQ(PM::curLevelIndexBuild, 2);
    EXPECT_EQ(Stored(), 7);
}

TEST_F(ProgressManagerTest, StoredNumberChoosesTheLevelAndIsNeverBelowOne) {
    Prefs::SetInt(PM::LevelNumberKey, 3);
    StartGame("");
    EXPECT_EQ(Frames(), (Steps{"loaded Level3", "OnLevelStarted 3"}));
    PM::SaveCurrentLevelNumber(0);
    EXPECT_EQ(Stored(), 1);
    PM::SaveCurrentLevelNumber(-4);
    EXPECT_EQ(Stored(), 1);
    // Only the lower end is limited: 12 is stored as it is, though the game has just three level
    // scenes.
    PM::SaveCurrentLevelNumber(12);
    EXPECT_EQ(Stored(), 12);
}

// 2147483647 is the largest 32-bit int, and adding 1 to it would overflow. The next level keeps
// the number instead, both current and stored, and still queues a level scene, which here means an
// index of 1 or more.
TEST_F(ProgressManagerTest, AStoredNumberAtTheTopOfTheIntRangeNeverWrapsNegative) {
    Prefs::SetInt(PM::LevelNumberKey, 2147483647);
    StartGame("");
    Frames();
    EXPECT_EQ(PM::GetCurrentLevelNumber(), 2147483647);
    PM::LoadNextLevel();
    EXPECT_EQ(Stored(), 2147483647);
    EXPECT_EQ(PM::GetCurrentLevelNumber(), 2147483647);
    EXPECT_GE(Pending(), 1);
}

TEST_F(ProgressManagerTest, SplashLoadedLaterLoadsTheCurrentLevelAgain) {
    Prefs::SetInt(PM::LevelNumberKey, 2);
    StartGame("");
    Frames();
    SceneManager::LoadScene("Splash");
    // Each load takes its own frame: the first brings the splash, which queues the current level,
    // and the second brings that level.
    EXPECT_EQ(Frames(), Steps{"loaded Splash"});
    EXPECT_EQ(Frames(), (Steps{"loaded Level2", "OnLevelStarted 2"}));
}

TEST_F(ProgressManagerTest, WithoutAutoLoadTheSplashWaitsForLoadCurrentLevel) {
    StartGame(R"("AutoLoadAtSplash": false)");
    EXPECT_EQ(Frames(3), Steps{});
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Splash");
    PM::LoadCurrentLevel();
    EXPECT_EQ(Frames(), (Steps{"loaded Level1", "OnLevelStarted 1"}));
}

TEST_F(ProgressManagerTest, MissingOrDisabledModuleSwitchesProgressionOff) {
    for (bool withModule : {false, true}) {
        SCOPED_TRACE(withModule ? "disabled module" : "no module");
        // Each pass boots its own engine with its own assets, so the module file of one pass
        // cannot reach the other.
        TestEngine local;
        local.WriteBuildList({"Splash", "Level1"});
        local.WriteScene("Splash", R"({"entities": []})");
        local.WriteScene("Level1", R"({"entities": []})");
        if (withModule) {
            local.GetAssets().Write("resources/Velno Settings/Progress.json",
                                    Module(R"("Enabled": false)"));
        }
        // Clears the statics and log lines left by the fixture or the earlier pass, so that the
        // check for the missing-settings line covers this boot alone.
        ResetKit();
        log.Clear();
        int events = 0;
        for (GameEvent* e : {&PM::OnLevelStarted, &PM::OnLevelCompleted, &PM::OnLevelFailed,
                             &PM::OnLevelReplayed, &PM::OnGameCompleted}) {
            e->AddListener([&events] { ++events; });
        }
        std::string error;
        ASSERT_TRUE(local.Get().Boot(0, error)) << error;
        local.RunFrames(3);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "Splash");
        // Only a missing module logs the error; a disabled one is a valid choice and does not log
        // it.
        EXPECT_EQ(log.Contains(MissingLine("ProgressManagerSettings")), !withModule);

        // With progression off, each of these calls must do nothing: no event, no queued load and
        // no stored number, and the current number reads as 1.
        PM::CompleteCurrentLevel();
        PM::FailCurrentLevel();
        PM::ReplayCurrentLevel();
        PM::LoadNextLevel();
        EXPECT_EQ(events, 0);
        EXPECT_EQ(local.Get().GetSceneManager().GetPendingLoad(), -1);
        EXPECT_FALSE(Prefs::HasKey(PM::LevelNumberKey));
        EXPECT_EQ(PM::GetCurrentLevelNumber(), 1);
    }
}

TEST_F(ProgressManagerTest, TraceShowsEachEventBeforeWhatItsListenersDo) {
    TempDir dir;
    const std::string path = dir.GetPath() + "/trace.jsonl";
    StartGame("");
    Frames();
    // Opened once the level is running, so the file holds only the failure and what its listener
    // emits. It is closed again before being read.
    ASSERT_TRUE(Trace::Open(path));
    PM::OnLevelFailed.AddListener([] { Trace::Emit("Listener"); });
    PM::FailCurrentLevel();
    Trace::Close();

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The event's own line must come before the listener's, which means it is written before the
    // listeners are called.
    EXPECT_EQ(lines, (Steps{Trace::Format("OnLevelFailed", {{"level", 1}}),
                            Trace::Format("Listener", {})}));
}

TEST_F(ProgressManagerTest, AnOutcomeIsFinalUntilTheLevelIsLoadedAgain) {
    StartGame("");
    Frames();
    bool inPlayForListeners = true;
    for (GameEvent* e : {&PM::OnLevelCompleted, &PM::OnLevelFailed}) {
        // Records what a listener sees during the event itself; checking after the call alone
        // would not show whether the level left play before or after the listeners ran.
        e->AddListener([&] { inPlayForListeners = PM::IsLevelInPlay(); });
    }
    auto outcome = [](bool win) { win ? PM::CompleteCurrentLevel() : PM::FailCurrentLevel(); };
    struct Case {
        bool winFirst;
        bool winSecond;
    };
    // Covers each pair of outcomes. All four run in one game, with a replay between them that
    // brings level 1 back into play.
    for (const Case c :
         {Case{true, false}, Case{true, true}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.winFirst ? "won" : "lost") + ", then " +
                     (c.winSecond ? "won" : "lost"));
        ASSERT_TRUE(PM::IsLevelInPlay());
        TakeJournal();
        const int storedBefore = Stored();
        outcome(c.winFirst);
        EXPECT_EQ(TakeJournal(),
                  Steps{std::string(c.winFirst ? "OnLevelCompleted" : "OnLevelFailed") + " 1"});
        // The outcome's listeners already see the level out of play.
        EXPECT_FALSE(inPlayForListeners);
        const int stored = Stored();
        // A win stores 2 and a loss changes nothing. The replay after a won case stores 1 again,
        // so the lost cases start from 1 and must stay there.
        EXPECT_EQ(stored, c.winFirst ? 2 : storedBefore);

        // A second outcome raises nothing and leaves the stored number alone.
        outcome(c.winSecond);
        EXPECT_EQ(TakeJournal(), Steps{});
        EXPECT_EQ(Stored(), stored);
        EXPECT_FALSE(PM::IsLevelInPlay());

        // The replayed level is played anew.
        PM::ReplayCurrentLevel();
        // Carries out the queued reload, which puts the level back in play for the next case.
        Frames();
        // Set back to true so that a false left by this case cannot pass for the next one's
        // result.
        inPlayForListeners = true;
    }
}

// Unlike a normal win, completing the game is no final outcome: the level stays in play, so a
// second call raises OnGameCompleted again.
TEST_F(ProgressManagerTest, CompletingTheGameLeavesTheLevelInPlay) {
    Prefs::SetInt(PM::LevelNumberKey, 3);
    StartGame(R"("LoopLevels": false)");
    Frames();
    TakeJournal();
    PM::CompleteCurrentLevel();
    EXPECT_TRUE(PM::IsLevelInPlay());
    PM::CompleteCurrentLevel();
    EXPECT_EQ(TakeJournal(), (Steps{"OnGameCompleted 3", "OnGameCompleted 3"}));
}

}  // namespace
}  // namespace nw::test
