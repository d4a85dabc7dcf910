/*
 * Boots the real engine inside the test process, steps it frame by frame and compares what the
 * screens show with the state of the game objects behind them. SetUp builds a clean engine over
 * in-memory preferences, Play saves the level number, installs the pointer script and boots, and
 * RunUntil or RunFor then advance the frames. Waiting is measured on the unscaled clock, because
 * many of these screens stop game time. Much of the state lives in statics shared by the process,
 * so it is reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/Registration.h"
#include "app/RunOptions.h"
#include "app/Subsystems.h"
#include "game/guards/Enemy.h"
#include "game/guards/LevelAlarm.h"
#include "game/guards/Turret.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/shell/EndingScreen.h"
#include "game/shell/HudClearance.h"
#include "game/shell/LevelProgress.h"
#include "game/shell/LevelSelect.h"
#include "game/shell/PauseMenu.h"
#include "game/shell/PlayPause.h"
#include "game/shell/SettingsPanel.h"
#include "game/shell/TitleOverlay.h"
#include "game/shell/WatchersDisplay.h"
#include "kit/audio/MusicPlayer.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/camera_ui/PagedScrollRect.h"
#include "kit/casual/ConsumablesManager.h"
#include "kit/core/GlobalManagers.h"
#include "kit/core/ProgressManager.h"
#include "kit/core/VelnoDebugger.h"
#include "kit/core/VelnoSceneManager.h"
#include "kit/core/VelnoSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIRect.h"
#include "tests/e2e/RunHelpers.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// Plays shipped levels in this process with a scripted pointer and looks at the screens
// around play: the title, the pause panel, settings, the level select, what watchers show
// and the ending.
class ShellFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs_ = PrefsStore::Open(":memory:");
        // The store is made current before the engine exists, and it stays in memory, so no saved
        // progress leaks in from disk or from another test.
        Prefs::SetCurrent(prefs_.get());
        VelnoSettings::ResetForTesting();
        VelnoDebugger::ResetForTesting();
        ProgressManager::ResetForTesting();
        VelnoSceneManager::ResetForTesting();
        GlobalManagers::ResetForTesting();
        SFXPlayer::ResetForTesting();
        MusicPlayer::ResetForTesting();
        ConsumablesManager::ResetForTesting();
        Application::Reset();
        Application::SetCanQuit(true);
        PlayPause::Reset();
        // Off by default so that Play goes straight into the level; a test that wants the title
        // turns it on before calling Play.
        TitleOverlay::SetShowAtStart(false);
        RegisterAllTypes();
        RegisterAllStartupServices();
        EngineOptions options;
        options.assetsDir = SourceDir() + "/assets";
        engine_ = std::make_unique<Engine>(options);
        std::string error;
        ASSERT_TRUE(InstallSubsystems(*engine_, RunOptions{}, error)) << error;
    }
    void TearDown() override {
        // The engine goes first, while the preferences it was running with are still current.
        engine_.reset();
        PlayPause::Reset();
        TitleOverlay::SetShowAtStart(false);
        Application::Reset();
        Prefs::SetCurrent(nullptr);
    }
    // Boots into level number `level` (as a run with --level does) with an input script whose
    // times are run time.
    void Play(int level, const std::string& script) {
        // Saved ahead of Boot, since the boot starts from scene 0 and finds the level to load from
        // the preferences.
        Prefs::SetInt(ProgressManager::LevelNumberKey, level);
        std::string error;
        std::optional<InputScript> parsed = InputScript::Parse(script, "test script", &error);
        ASSERT_TRUE(parsed) << error;
        InputSubsystem::GetCurrent()->SetProvider(std::make_unique<ScriptedPointerSource>(*parsed));
        ASSERT_TRUE(engine_->Boot(0, error)) << error;
        // Boot leaves the level still to be loaded, so frames are run until it is there. This uses
        // up run time, so Play returns somewhat after zero, while script times keep counting from
        // zero.
        RunUntil([&] { return LevelManagerReady(); }, 10);
    }
    bool LevelManagerReady() {
        // Searching backwards from position 0 makes this a prefix test: Level3 passes, while a
        // scene with Level later in its name does not.
        return engine_->GetActiveScene().GetName().rfind("Level", 0) == 0 && Menus();
    }
    // Runs frames until done() holds or `seconds` of run time pass; returns done().
    template <class F>
    bool RunUntil(F done, double seconds) {
        // The unscaled clock keeps moving at time scale 0, so the wait ends even while the game is
        // paused. The condition is tested before each frame and once more for the result, so a
        // condition that counts or checks things runs twice on the final state and must tolerate
        // that.
        const double end = Time::GetUnscaledTimeExact() + seconds;
        while (!done() && Time::GetUnscaledTimeExact() < end) engine_->RunFrame();
        return done();
    }
    void RunFor(double seconds) {
        // The condition does not hold at any point, so only the clock ends the wait.
        RunUntil([] { return false; }, seconds);
    }
    Entity* Menus() { return engine_->GetActiveScene().FindRoot("Menus"); }
    Entity* Find(const std::string& path) { return engine_->GetActiveScene().Find(path); }
    bool IsActive(const std::string& path) {
        // A path that is not found counts as inactive, the same as an object that is switched off.
        Entity* e = Find(path);
        return e && e->IsActiveInHierarchy();
    }
    template <class T>
    T* MenuPart() {
        // Looked up afresh on each call, because loading another scene replaces the Menus object;
        // null when the scene has none.
        return Menus() ? Menus()->GetComponent<T>() : nullptr;
    }

    // Declared before the engine so that it is destroyed after it, members being destroyed in
    // reverse order.
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(ShellFlowTest, TheTitleHoldsTheLevelUntilTapped) {
    // Has to come before Play, as the boot happens in there.
    TitleOverlay::SetShowAtStart(true);
    // The joystick is pushed while the title shows: nothing may move behind it.
    Play(1, "2.0 tap @TapToPlay\n");
    Entity* player = engine_->GetActiveScene().FindRoot("Player");
    ASSERT_NE(player, nullptr);
    const Vector3 start = player->GetTransform().GetPosition();
    // Stops a tenth of a second short of the tap at 2.0, so the checks below see the title still
    // up.
    RunUntil([] { return Time::GetUnscaledTimeExact() >= 1.9; }, 5);
    EXPECT_TRUE(IsActive("Menus/TapToPlay"));
    EXPECT_EQ(Time::GetTimeScale(), 0);
    EXPECT_FALSE(IsActive("Menus/SafeArea/PauseButton"));
    EXPECT_EQ(player->GetTransform().GetPosition(), start);

    // From about 1.9 this runs to about 2.2, past the tap at 2.0.
    RunFor(0.3);
    EXPECT_FALSE(IsActive("Menus/TapToPlay"));
    EXPECT_EQ(Time::GetTimeScale(), 1);
    EXPECT_TRUE(IsActive("Menus/SafeArea/PauseButton"));
}

TEST_F(ShellFlowTest, BackClosesTheTopPanelFirstAndPauseStopsTheGame) {
    // Pause with the button, open settings and the level select from the panel; each back
    // press closes the topmost, the last one resumes.
    Play(1,
         "1.0 tap @PauseButton\n"
         "1.2 tap @SettingsButton\n");
    // Counted from the moment Play returned. If that was at x seconds, this ends at x + 1.1, past
    // the tap at 1.0, and the 0.2 further down ends past the tap at 1.2.
    RunFor(1.1);
    PauseMenu* pause = MenuPart<PauseMenu>();
    SettingsPanel* settings = MenuPart<SettingsPanel>();
    LevelSelect* select = MenuPart<LevelSelect>();
    ASSERT_TRUE(pause && settings && select);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(Time::GetTimeScale(), 0);
    // Scaled time is noted here and must read exactly the same after more frames, while the
    // unscaled clock that drives RunFor moves on.
    const double gameTime = Time::GetTimeExact();
    RunFor(0.2);
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_EQ(Time::GetTimeExact(), gameTime);
    select->Open();

    struct Step {
        bool settingsOpen, selectOpen, paused;
    };
    // The states expected after each of four presses. Settings closes first although the level
    // select was opened after it, so the order comes from the panels and not from when they were
    // opened. The third press resumes play and the fourth pauses again.
    for (const Step& expected : {Step{false, true, true}, Step{false, false, true},
                                 Step{false, false, false}, Step{false, false, true}}) {
        // The press is only acted on when a frame runs, hence one frame per press.
        Application::PressBack();
        engine_->RunFrame();
        EXPECT_EQ(settings->IsOpen(), expected.settingsOpen);
        EXPECT_EQ(select->IsOpen(), expected.selectOpen);
        EXPECT_EQ(pause->IsPaused(), expected.paused);
        EXPECT_EQ(Time::GetTimeScale(), expected.paused ? 0 : 1);
    }
    // Back pauses a level in play but never quits it.
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(ShellFlowTest, PausingStopsAGuardsSightTimer) {
    // Level 3: walking up the west lane runs into the guard's sight; pause as soon as it
    // starts counting.
    Play(3, "0.5 down 540 600\n0.6 move 540 800\n");
    std::vector<Enemy*> guards;
    // Collected once from the whole tree of each root; the pointers hold as long as this scene
    // stays loaded.
    for (Entity* root : engine_->GetActiveScene().GetRootEntities()) {
        for (Enemy* e : root->GetComponentsInChildren<Enemy>()) guards.push_back(e);
    }
    ASSERT_FALSE(guards.empty());
    Enemy* seeing = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (Enemy* g : guards)
                if (g->GetCurCatchTime() > 0) seeing = g;
            return seeing != nullptr;
        },
        10));
    // Called directly instead of through a scripted tap, so no frame passes between spotting the
    // running timer and stopping it.
    MenuPart<PauseMenu>()->Pause();
    const float timer = seeing->GetCurCatchTime();
    // A whole second of unscaled time, in which a timer that ignored the pause would clearly have
    // moved.
    RunFor(1.0);
    EXPECT_EQ(seeing->GetCurCatchTime(), timer);
    EXPECT_FALSE(seeing->IsPlayerCaught());
}

TEST_F(ShellFlowTest, TheMeterFollowsTheGuardsTimerAndTheCatchFreezesUnderABanner) {
    Play(3, "0.5 down 540 600\n0.6 move 540 800\n");
    WatchersDisplay* watchers =
        engine_->GetActiveScene().FindRoot("Watchers")->GetComponent<WatchersDisplay>();
    ASSERT_NE(watchers, nullptr);
    std::vector<Enemy*> guards;
    for (Entity* root : engine_->GetActiveScene().GetRootEntities()) {
        for (Enemy* e : root->GetComponentsInChildren<Enemy>()) guards.push_back(e);
    }
    Entity* meters = Find("Watchers/Meters");
    ASSERT_NE(meters, nullptr);
    int partlyFilled = 0;
    Enemy* catcher = nullptr;
    // Frame by frame until the catch: a guard's meter shows exactly its own timer's share.
    RunUntil(
        [&] {
            // The catch is looked for before any meter is compared, so the frame of the catch
            // itself is left out of the comparison.
            for (Enemy* g : guards) {
                if (g->IsPlayerCaught()) catcher = g;
            }
            if (catcher) return true;
            for (Enemy* g : guards) {
                if (!g->IsPlayerInSight()) continue;
                // The part of the detection time already used up: 0.5 s on the timer with a
                // detection time of 2 s gives 0.25.
                const float share = g->GetCurCatchTime() / g->detectionTime;
                // Only partly filled meters are compared; an empty or a full share is passed over.
                if (share <= 0 || share >= 1) continue;
                bool matched = false;
                // Nothing here ties a meter to its guard, so it is enough that some active meter
                // has a Fill image with this share, to within 0.00001.
                for (Transform* t : meters->GetTransform().GetChildren()) {
                    Entity& m = t->GetEntity();
                    if (!m.IsActiveSelf()) continue;
                    for (Transform* c : m.GetTransform().GetChildren()) {
                        Image* fill = c->GetEntity().GetComponent<Image>();
                        if (c->GetEntity().GetName() == "Fill" && fill &&
                            std::abs(fill->GetFillAmount() - share) < 1e-5f)
                            matched = true;
                    }
                }
                EXPECT_TRUE(matched) << "no meter shows " << share;
                ++partlyFilled;
            }
            return false;
        },
        10);
    ASSERT_NE(catcher, nullptr);
    // Without this the test would pass when no meter had been compared at all.
    EXPECT_GT(partlyFilled, 0);

    // One more frame lets the banner come up after the catch.
    engine_->RunFrame();
    EXPECT_TRUE(IsActive("Watchers/CaughtBanner"));
    EXPECT_EQ(Find("Watchers/CaughtBanner/Who")->GetComponent<Text>()->GetText(),
              "The " + catcher->GetEntity().GetName() + " saw you");
    EXPECT_EQ(Time::GetTimeScale(), 0);
    const double frozenAt = Time::GetTimeExact();
    // Ends 0.1 s before the beat is over, and the 0.2 s wait further down ends 0.1 s after it, so
    // the beat is held to its length from both sides.
    RunFor(watchers->caughtBeat - 0.1);
    EXPECT_EQ(Time::GetTimeExact(), frozenAt);
    EXPECT_FALSE(catcher->GetPlayer()->IsDead()) << "the shot waits for the beat";
    RunFor(0.2);
    EXPECT_EQ(Time::GetTimeScale(), 1);
    EXPECT_FALSE(IsActive("Watchers/CaughtBanner"));
    // Game time runs again from here, which gives the shot time to land.
    RunFor(0.5);
    EXPECT_TRUE(catcher->GetPlayer()->IsDead());
}

TEST_F(ShellFlowTest, LevelCardsFollowTheFurthestLevelAndPlayTheTappedOne) {
    Play(3,
         "1.0 tap @PauseButton\n1.2 tap @LevelsButton\n1.5 tap @Level 5 Card\n"
         "1.7 tap @Level 2 Card\n");
    RunFor(1.4);
    LevelSelect* select = MenuPart<LevelSelect>();
    ASSERT_TRUE(select && select->IsOpen());
    ASSERT_EQ(select->GetCards().size(), 10u);
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        // Cards are stored from index 0, so the card of level 3 is at index 2.
        Entity* card = select->GetCards()[level - 1].Get();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetName(), "Level " + std::to_string(level) + " Card");
        // With level 3 the furthest reached, cards 1 and 2 read Done, card 3 reads Play and cards
        // 4 to 10 read Locked.
        const std::string state = level < 3 ? "Done" : level == 3 ? "Play" : "Locked";
        EXPECT_EQ(engine_->GetActiveScene()
                      .Find("Menus/LevelSelectPanel/Viewport/Content/" + card->GetName() + "/State")
                      ->GetComponent<Text>()
                      ->GetText(),
                  state);
        EXPECT_EQ(card->GetComponent<Button>()->IsInteractable(), level <= 3);
    }
    // The locked card does nothing; the second plays Level 2 and the furthest level stays.
    RunFor(0.2);
    // The Level 5 card was tapped at 1.5, which has passed by now; still being in Level3 shows the
    // tap had no effect.
    EXPECT_EQ(engine_->GetActiveScene().GetName(), "Level3");
    ASSERT_TRUE(RunUntil([&] { return engine_->GetActiveScene().GetName() == "Level2"; }, 5));
    // The current level follows the card that was tapped while the furthest one is kept apart, so
    // replaying level 2 does not lock level 3 again.
    EXPECT_EQ(ProgressManager::curLevelNumber, 2);
    EXPECT_EQ(LevelProgress::GetFurthestLevel(), 3);
    EXPECT_EQ(LevelProgress::GetCardState(3), LevelProgress::CardState::Open);
    // The cards were opened from a pause, which must not carry over into the newly loaded level.
    EXPECT_EQ(Time::GetTimeScale(), 1);
}

TEST_F(ShellFlowTest, TheLevelSelectPagesWhilePaused) {
    // Opened from the pause panel (the game stands still), a swipe to the left turns to the
    // second page and the snap finishes.
    Play(1,
         "1.0 tap @PauseButton\n1.2 tap @LevelsButton\n"
         "1.5 drag 900 960 200 960 0.3\n1.9 up\n");
    RunFor(1.4);
    LevelSelect* select = MenuPart<LevelSelect>();
    ASSERT_TRUE(select && select->IsOpen());
    PagedScrollRect* pager = select->pager.Get();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->pagesCount, 2);
    // Still the first page; the swipe in the script only begins at 1.5.
    EXPECT_EQ(pager->curPageIndex, 0);
    EXPECT_EQ(Find("Menus/LevelSelectPanel/Hint")->GetComponent<Text>()->GetText(),
              "Page 1 of 2 - swipe for more");
    RunFor(0.8);
    // The game is still paused here, so the snap checked below has to finish without game time.
    EXPECT_EQ(Time::GetTimeScale(), 0);
    EXPECT_EQ(pager->curPageIndex, 1);
    // Two pages span the scroll range from 0 to 1, so the second one rests at exactly 1.
    EXPECT_NEAR(pager->GetScrollValue(), 1, 1e-4f);
    EXPECT_EQ(Find("Menus/LevelSelectPanel/Hint")->GetComponent<Text>()->GetText(),
              "Page 2 of 2 - swipe for more");
}

TEST_F(ShellFlowTest, TheAlarmPulsesTheVignetteWhileItSounds) {
    // An empty script leaves the player standing, and the alarm is set off by hand below.
    Play(5, "");
    LevelAlarm* alarm = engine_->GetActiveScene().FindComponent<LevelAlarm>();
    ASSERT_NE(alarm, nullptr);
    RunFor(0.2);
    EXPECT_FALSE(IsActive("Watchers/AlarmVignette"));
    alarm->TriggerAlarm();
    engine_->RunFrame();
    EXPECT_TRUE(IsActive("Watchers/AlarmVignette"));
    // The pulse breathes the alpha.
    Image* vignette = Find("Watchers/AlarmVignette")->GetComponent<Image>();
    // Starting from the opposite ends of the alpha range lets the first sample replace both. A
    // constant alpha would then give a difference of 0 and fail.
    float lo = 1, hi = 0;
    for (int i = 0; i < 60; ++i) {
        engine_->RunFrame();
        lo = std::min(lo, vignette->GetColor().a);
        hi = std::max(hi, vignette->GetColor().a);
    }
    EXPECT_GT(hi - lo, 0.2f);
    alarm->DisableAlarm();
    engine_->RunFrame();
    EXPECT_FALSE(IsActive("Watchers/AlarmVignette"));
}

// Level 5: the walk onto the turret's plate wakes it with the player in reach. Frame by frame
// until the shot: "..." while it warms up, filling; then "+" over the player while the head
// turns onto him, up to the shot.
TEST_F(ShellFlowTest, AWokenTurretShowsItsWarmUpThenMarksTheCharacterItAimsAt) {
    Play(5, "0.5 down 540 600\n0.6 move 740 800\n2.6 up\n");
    Turret* turret = engine_->GetActiveScene().FindComponent<Turret>();
    Player* player = engine_->GetActiveScene().FindComponent<Player>();
    Entity* meters = Find("Watchers/Meters");
    ASSERT_TRUE(turret && player && meters);
    const Camera* camera = Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    // Read from the display itself, so the position check further down follows whatever height is
    // set there.
    const float height = engine_->GetActiveScene()
                             .FindRoot("Watchers")
                             ->GetComponent<WatchersDisplay>()
                             ->meterHeight;
    // The one meter showing (the guard far up the level sees nothing here).
    auto shown = [&]() -> Entity* {
        for (Transform* t : meters->GetTransform().GetChildren()) {
            if (t->GetEntity().IsActiveSelf()) return &t->GetEntity();
        }
        return nullptr;
    };
    // Finds a direct child by name. The return type is a reference, so after recording the failure
    // it hands back the meter to have something valid to return.
    auto child = [](Entity& meter, const char* name) -> Entity& {
        for (Transform* c : meter.GetTransform().GetChildren()) {
            if (c->GetEntity().GetName() == name) return c->GetEntity();
        }
        ADD_FAILURE() << "no " << name;
        return meter;
    };
    // Below any fill amount, so the first reading passes even at 0.
    float lastWarm = -1;
    int warming = 0;
    int aiming = 0;
    std::string lastMark;
    RunUntil(
        [&] {
            // Leaves before reading the meter, so lastMark keeps the last mark seen while the
            // player was alive.
            if (player->IsDead()) return true;
            Entity* meter = shown();
            if (!meter) return false;
            lastMark = child(*meter, "Mark").GetComponent<Text>()->GetText();
            if (lastMark == "...") {
                const float fill = child(*meter, "Fill").GetComponent<Image>()->GetFillAmount();
                // Equal readings are allowed, falling ones are not: the warm-up may only fill.
                EXPECT_GE(fill, lastWarm);
                lastWarm = fill;
                ++warming;
            } else if (turret->GetAimTarget() != nullptr) {
                EXPECT_EQ(lastMark, "+");
                // Over the player, not over the turret.
                const Vector3 over = camera->WorldToScreenPoint(
                    player->GetTransform().GetPosition() + Vector3(0, height, 0));
                const Vector2 at = meter->GetComponent<UIRect>()->GetScreenPosition();
                EXPECT_NEAR(at.x, over.x, 2);
                EXPECT_NEAR(at.y, over.y, 2);
                ++aiming;
            }
            return false;
        },
        10);
    ASSERT_TRUE(player->IsDead()) << "the turret never shot";
    // The counts make sure both phases were really watched over many frames, so the checks inside
    // the loop did not pass by being skipped.
    EXPECT_GT(warming, 30);
    EXPECT_GT(lastWarm, 0.9f);
    EXPECT_GT(aiming, 10) << "the aim was not marked";
    EXPECT_EQ(lastMark, "+");
}

// Level 3's committed win, frame by frame: the level label and the coin bar are shown exactly
// while no guard stands under them on screen, and the run has frames of both kinds.
TEST_F(ShellFlowTest, TheHudStepsAsideWhileAGuardIsUnderIt) {
    std::string script;
    // ReadLines gives separate lines while the parser takes one text, so the line ends are put
    // back.
    for (const std::string& line : ReadLines(SourceDir() + "/tests/scenarios/Level3.win.txt")) {
        script += line + "\n";
    }
    Play(3, script);
    HudClearance* clearance =
        engine_->GetActiveScene().FindRoot("HUD")->GetComponent<HudClearance>();
    ASSERT_NE(clearance, nullptr);
    ASSERT_EQ(clearance->elements.size(), 2u);
    std::vector<Enemy*> guards;
    for (Entity* root : engine_->GetActiveScene().GetRootEntities()) {
        for (Enemy* e : root->GetComponentsInChildren<Enemy>()) guards.push_back(e);
    }
    ASSERT_FALSE(guards.empty());
    int covered = 0;
    int clear = 0;
    RunUntil(
        [&] {
            // Runs before each frame and so judges the state the previous one left. Each element
            // is held against all the guards: one guard under it is enough to require it hidden,
            // none requires it visible.
            for (const Ref<UIElement>& ref : clearance->elements) {
                UIElement* element = ref.Get();
                const UIRect* rect = element->GetEntity().GetComponent<UIRect>();
                bool under = false;
                for (Enemy* g : guards) {
                    // The question is put to HudClearance itself, so this checks that visibility
                    // follows its answer, not whether the area it uses is right.
                    under = under || clearance->IsUnder(*rect, g->GetTransform().GetPosition());
                }
                EXPECT_EQ(element->IsVisible(), !under) << element->GetEntity().GetName();
                // Picks one of the two counters and raises it, once per element and frame.
                ++(under ? covered : clear);
            }
            return !ProgressManager::IsLevelInPlay();
        },
        20);
    EXPECT_FALSE(ProgressManager::IsLevelInPlay());
    // The level being out of play does not show how it ended, so the player is checked to be alive
    // as well.
    EXPECT_FALSE(engine_->GetActiveScene().FindComponent<Player>()->IsDead()) << "not a win";
    EXPECT_GT(covered, 0) << "no guard came under the HUD";
    EXPECT_GT(clear, 0);
}

TEST_F(ShellFlowTest, WinningTheLastLevelShowsTheEndingAndGoesOnIntoTheLoop) {
    Play(10, "");
    LevelManager* manager = LevelManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    EndingScreen* ending = MenuPart<EndingScreen>();
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(EndingScreen::IsLastLevelScene());
    // Completes the level directly, with no playthrough needed to reach the ending.
    ProgressManager::CompleteCurrentLevel();
    RunFor(1.0);
    ASSERT_TRUE(ending->IsShowing());
    const int coins = EndingScreen::GetCoinsEarned();
    EXPECT_GE(coins, 100);
    EXPECT_EQ(Find("Menus/EndingPanel/Coins")->GetComponent<Text>()->GetText(),
              "Coins earned: " + std::to_string(coins));
    EXPECT_EQ(Find("Menus/EndingPanel/ContinueButton/Label")->GetComponent<Text>()->GetText(),
              "Play on");
    ending->Continue();
    // Scenes start over after the tenth while the level number counts on: number 11 plays in scene
    // Level1.
    ASSERT_TRUE(RunUntil([&] { return engine_->GetActiveScene().GetName() == "Level1"; }, 5));
    EXPECT_EQ(ProgressManager::curLevelNumber, 11);
}

TEST_F(ShellFlowTest, TheEndingWaitsForTheLastLevelScene) {
    Play(9, "");
    EXPECT_FALSE(EndingScreen::IsLastLevelScene());
    ProgressManager::CompleteCurrentLevel();
    // The same second of waiting that is enough for the ending to show after level 10.
    RunFor(1.0);
    EXPECT_FALSE(MenuPart<EndingScreen>()->IsShowing());
}

}  // namespace
}  // namespace nw::test
