/*
 * Follows a single hack through its life: offered when the player comes into range, started from
 * the panel, then finished, cancelled or cut short by the level's outcome, and offered again
 * later. The player holds a lock while hacking, and panels come from a shared pool, so many tests
 * check that both are given back on each way out. Timing is exact, as frames last 1/60 s and a
 * hack of 0.5 s takes 30 of them. Devices record their overrides in a journal, while traces and
 * analytics lines show the order of events. One test needs no level and checks the arithmetic that
 * keeps a panel inside the safe area.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hacking/HackingProgressFill.h"
#include "kit/audio/VelnoAudioSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tests/game/hacking/HackingFixture.h"

namespace nw::test {
namespace {

// Starts the shared hack level before each test, with its door, lamp and switch ready to use.
class HackableTest : public HackingFixture {
protected:
    HackableTest() { StartHackLevel(); }

    // Looks the bar up by scene path, so it always reads the panel named HackingPanel. That suits
    // tests where a single panel is in use.
    float BarFill() {
        return Get<Image>("HackingPanels/HackingPanel/Progress/Bar").GetFillAmount();
    }
};

TEST_F(HackableTest, AHackFillsTheBarSucceedsAfterTheHackingTimeAndTurnsOffLater) {
    // Opened before the player comes near, so the first offer is in the trace as well.
    const std::string trace = OpenTrace();
    std::vector<std::string> order;
    door->OnHack.AddListener([&] { order.push_back("OnHack"); });
    door->OnHackingStarted.AddListener([&] { order.push_back("OnHackingStarted"); });
    door->OnTurnedOff.AddListener([&] { order.push_back("OnTurnedOff"); });

    EXPECT_FALSE(HackButtonVisible());
    StandAt(kAtDoor);
    ASSERT_TRUE(door->IsPlayerInRange());
    HackingUIPanel* panel = door->GetHackingUIPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetState(), HackingUIPanel::State::Hack);
    EXPECT_EQ(panel->GetBubbleText()->GetText(), "Hack Door");
    EXPECT_TRUE(panel->GetEntity().IsActiveInHierarchy());
    // Placed over the panel point, not over the device's own position.
    EXPECT_EQ(panel->GetWorldPosition(), Vector3(0, 2, 8));

    TapHackButton();  // the click lands in the last frame of the tap
    EXPECT_TRUE(player->IsCurrentlyHacking());
    EXPECT_EQ(panel->GetState(), HackingUIPanel::State::Hacking);
    EXPECT_FALSE(door->IsHacked());
    // The hack has only just begun, so the bar must start near empty and not show the fill of an
    // earlier state.
    EXPECT_LT(BarFill(), 0.1f);

    float last = BarFill();
    // Covers frames 1 to 29 of the 30. The bar has to grow in each of them and be almost full by
    // the last, with the door still not hacked.
    for (int frame = 1; frame < 30; ++frame) {
        engine.RunFrames(1);
        ASSERT_FALSE(door->IsHacked()) << "frame " << frame;
        EXPECT_GT(BarFill(), last) << "frame " << frame;
        last = BarFill();
    }
    EXPECT_GT(last, 0.99f);
    engine.RunFrames(1);  // 30 frames of 1/60 s: the hacking time is up
    EXPECT_TRUE(door->IsHacked());
    EXPECT_FALSE(player->IsCurrentlyHacking());
    // Success gives the panel back and releases the player's lock in the same frame, so another
    // device could be hacked at once.
    EXPECT_EQ(door->GetHackingUIPanel(), nullptr);
    EXPECT_EQ(TakenPanels(), 0);
    EXPECT_EQ(door->journal, std::vector<std::string>{"HackAction"});
    EXPECT_EQ(order, (std::vector<std::string>{"OnHackingStarted", "OnHack"}));
    // Exactly one report is expected, built from the level and the item name. The list is compared
    // whole, so an extra line from the start or the offer would fail.
    EXPECT_EQ(AnalyticsLines(),
              std::vector<std::string>{R"({"kind":"design","name":"gameplay:hacked:level1:Door",)"
                                       R"("fields":{}})"});

    // Two seconds later the device turns itself off, through its own override, and as the
    // player is still in range the hack is offered again at once.
    engine.RunSeconds(1.9f);
    // The turn-off delay is 2 s; the checks at about 1.9 and 2.05 s sit on either side of it.
    EXPECT_TRUE(door->IsHacked());
    engine.RunSeconds(0.15f);
    EXPECT_FALSE(door->IsHacked());
    EXPECT_EQ(door->journal, (std::vector<std::string>{"HackAction", "TurnOff"}));
    EXPECT_EQ(order.back(), "OnTurnedOff");
    ASSERT_NE(door->GetHackingUIPanel(), nullptr);
    EXPECT_EQ(door->GetHackingUIPanel()->GetState(), HackingUIPanel::State::Hack);

    // The whole sequence in order. The second offer closes it because turning off looks for a
    // player in range and finds one.
    EXPECT_EQ(HackEvents(trace),
              (std::vector<std::string>{"hack_offered Door", "hack_started Door", "hacked Door",
                                        "turned_off Door", "hack_offered Door"}));
}

// The two rounds differ only in whether the player walks away after the cancel. The pause of one
// second is the same, but its end brings an offer only if the player is still there.
TEST_F(HackableTest, MovingCancelsAndTheHackIsOfferedAgainASecondLaterOnlyInRange) {
    for (bool staysInRange : {true, false}) {
        SCOPED_TRACE(staysInRange ? "stays" : "leaves");
        StandAt(kAtDoor);
        int cancels = 0;
        // The lambda refers to a counter that lives for one round, so the listener has to be
        // removed before the round ends.
        ListenerToken token = door->OnHackingCanceled.AddListener([&] { ++cancels; });
        TapHackButton();
        // Ten of the 30 frames, so the hack is well under way and far from finished when the move
        // cancels it.
        engine.RunFrames(10);
        ASSERT_TRUE(player->IsCurrentlyHacking());

        Nudge();
        EXPECT_EQ(cancels, 1);
        EXPECT_FALSE(player->IsCurrentlyHacking());
        EXPECT_FALSE(door->IsHacked());
        EXPECT_EQ(door->GetHackingUIPanel(), nullptr);
        // Neither HackAction nor TurnOff may have run: a cancelled hack never took effect, so
        // there is nothing to turn off.
        EXPECT_TRUE(door->journal.empty());
        if (!staysInRange) StandAt(kAway);

        // Together with the next wait this brackets the one-second pause, with no offer at 0.9 s
        // and the decision made by 1.05 s.
        engine.RunSeconds(0.9f);
        EXPECT_EQ(door->GetHackingUIPanel(), nullptr);
        engine.RunSeconds(0.15f);
        EXPECT_EQ(door->GetHackingUIPanel() != nullptr, staysInRange);
        if (staysInRange) {
            EXPECT_EQ(door->GetHackingUIPanel()->GetState(), HackingUIPanel::State::Hack);
        }
        door->OnHackingCanceled.RemoveListener(token);
        // Leaves both rounds in the same state: out of range, and with enough time passed for a
        // pending offer to lapse before the next round starts.
        StandAt(kAway);
        engine.RunSeconds(1.5f);
    }
    EXPECT_FALSE(HackButtonVisible());
}

TEST_F(HackableTest, TheTimeTestComesBeforeTheMovementTest) {
    // Moving in the very frame the time runs out still wins the hack.
    StandAt(kAtDoor);
    TapHackButton();
    // Stops one frame short of the 30, so that the frame in which Nudge moves the player is also
    // the one in which the time runs out. One frame fewer and the move would cancel the hack.
    engine.RunFrames(29);
    ASSERT_FALSE(door->IsHacked());
    Nudge();
    EXPECT_TRUE(door->IsHacked());
    EXPECT_FALSE(player->IsCurrentlyHacking());

    // With no hacking time the hack succeeds in the frame it starts.
    StandAt(kAtSwitch);
    ASSERT_NE(sw->GetHackingUIPanel(), nullptr);
    sw->GetHackingUIPanel()->HackButtonPressed();
    EXPECT_TRUE(sw->IsHacked());
    // An instant hack must not leave the lock behind, or no further hack could start.
    EXPECT_FALSE(player->IsCurrentlyHacking());
    EXPECT_EQ(sw->GetHackingUIPanel(), nullptr);
}

// The player stands in range of both devices, so both make an offer and each needs a panel of its
// own.
TEST_F(HackableTest, OnlyOneHackRunsAtATime) {
    StandAt(kAtBoth);
    HackingUIPanel* doorPanel = door->GetHackingUIPanel();
    HackingUIPanel* lampPanel = lamp->GetHackingUIPanel();
    ASSERT_NE(doorPanel, nullptr);
    ASSERT_NE(lampPanel, nullptr);
    EXPECT_NE(doorPanel, lampPanel);
    EXPECT_EQ(lampPanel->GetBubbleText()->GetText(), "Hack Lamp");

    int lampStarts = 0;
    lamp->OnHackingStarted.AddListener([&] { ++lampStarts; });
    doorPanel->HackButtonPressed();
    // Pressed while the door's hack holds the lock. The press must be refused without a start
    // event, and the lamp must keep its offer and its panel.
    lampPanel->HackButtonPressed();
    EXPECT_EQ(lampStarts, 0);
    EXPECT_EQ(lampPanel->GetState(), HackingUIPanel::State::Hack);
    EXPECT_EQ(lamp->GetHackingUIPanel(), lampPanel);

    engine.RunSeconds(0.55f);
    ASSERT_TRUE(door->IsHacked());
    EXPECT_FALSE(lamp->IsHacked());
    // The door has finished and released the lock, so the same panel that was refused before now
    // starts the lamp's hack.
    lampPanel->HackButtonPressed();
    EXPECT_EQ(lampStarts, 1);
    engine.RunSeconds(0.55f);
    EXPECT_TRUE(lamp->IsHacked());
}

TEST_F(HackableTest, AHackedDeviceOffersNothingUntilTurnedOff) {
    StandAt(kAtLamp);
    lamp->GetHackingUIPanel()->HackButtonPressed();
    engine.RunSeconds(0.55f);
    ASSERT_TRUE(lamp->IsHacked());
    // Without a turn-off delay it stays hacked.
    engine.RunSeconds(3);
    EXPECT_TRUE(lamp->IsHacked());

    // Walking out and back in renews the range contact, which would normally bring an offer. Range
    // is still tracked, but a hacked device shows no panel.
    StandAt(kAway);
    StandAt(kAtLamp);
    EXPECT_TRUE(lamp->IsPlayerInRange());
    EXPECT_EQ(lamp->GetHackingUIPanel(), nullptr);
    lamp->CheckPlayerAndDisplayUI();
    EXPECT_EQ(lamp->GetHackingUIPanel(), nullptr);

    // The player has not moved since the last check, so this call alone has to bring the offer
    // back.
    lamp->TurnOff();
    EXPECT_FALSE(lamp->IsHacked());
    ASSERT_NE(lamp->GetHackingUIPanel(), nullptr);
    EXPECT_EQ(lamp->GetHackingUIPanel()->GetState(), HackingUIPanel::State::Hack);
}

TEST_F(HackableTest, PanelsArePooledReusedAndInactiveOnceReturned) {
    StandAt(kAtDoor);
    HackingUIPanel* first = door->GetHackingUIPanel();
    ASSERT_NE(first, nullptr);
    engine.RunSeconds(0.3f);
    EXPECT_TRUE(HackButtonVisible());

    StandAt(kAway);
    EXPECT_EQ(door->GetHackingUIPanel(), nullptr);
    EXPECT_EQ(TakenPanels(), 0);
    // The panel is back in the pool and its state cleared at once, whereas its entity is checked
    // for being inactive only after a further 0.3 s.
    EXPECT_EQ(first->GetState(), HackingUIPanel::State::None);
    engine.RunSeconds(0.3f);
    EXPECT_FALSE(first->GetEntity().IsActiveSelf());
    EXPECT_FALSE(HackButtonVisible());

    for (int round = 0; round < 3; ++round) {
        StandAt(kAtDoor);
        // Getting the same pointer back in each round shows that the pool hands out the returned
        // panel and does not create another.
        EXPECT_EQ(door->GetHackingUIPanel(), first) << round;
        StandAt(kAway);
    }
    EXPECT_EQ(manager->hackingUIPanelPool.GetCurPoolMaxSize(), 1);

    // Two offers at once grow the pool by one; afterwards both panels serve again.
    StandAt(kAtBoth);
    EXPECT_EQ(TakenPanels(), 2);
    EXPECT_EQ(manager->hackingUIPanelPool.GetCurPoolMaxSize(), 2);
    StandAt(kAway);
    EXPECT_EQ(TakenPanels(), 0);
    StandAt(kAtBoth);
    StandAt(kAway);
    // Serving both devices a second time must not grow the pool past the two panels it already
    // has.
    EXPECT_EQ(manager->hackingUIPanelPool.GetCurPoolMaxSize(), 2);

    // A cancelled sign does not follow its panel to the next device.
    StandAt(kAtDoor);
    // The cancel and the walk to the lamp take far less than the second before the door offers
    // again, so the lamp's offer comes while the cancel is still recent.
    door->GetHackingUIPanel()->HackButtonPressed();
    engine.RunFrames(2);
    Nudge();
    StandAt(kAtLamp);
    HackingUIPanel* reused = lamp->GetHackingUIPanel();
    ASSERT_NE(reused, nullptr);
    int signsShown = 0;
    for (const char* sign : {"Canceled", "Hacked"}) {
        Entity* e = reused->GetEntity().GetTransform().Find(sign)
                        ? &reused->GetEntity().GetTransform().Find(sign)->GetEntity()
                        : nullptr;
        ASSERT_NE(e, nullptr) << sign;
        // Tests visibility and not mere existence, because both signs are permanent children of
        // the panel and are there whether shown or not.
        signsShown += e->GetComponent<UIElement>()->IsVisible() ? 1 : 0;
    }
    EXPECT_EQ(signsShown, 0);
}

TEST_F(HackableTest, NoPanelIsOfferedWhileTheLevelIsNotActive) {
    StandAt(kAtDoor);
    ASSERT_NE(door->GetHackingUIPanel(), nullptr);
    // Failing the level withdraws a standing offer inside this call, with no frame needed.
    ProgressManager::FailCurrentLevel();
    EXPECT_EQ(door->GetHackingUIPanel(), nullptr);
    EXPECT_EQ(TakenPanels(), 0);

    StandAt(kAway);
    StandAt(kAtDoor);
    // The device still notices the player. It is the inactive level that holds the offer back,
    // both on entering range and on the direct call below.
    EXPECT_TRUE(door->IsPlayerInRange());
    EXPECT_EQ(door->GetHackingUIPanel(), nullptr);
    door->CheckPlayerAndDisplayUI();
    EXPECT_EQ(door->GetHackingUIPanel(), nullptr);
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(HackButtonVisible());
}

// The door's hack made three times as long as its in-progress clip (0.5 s).
class HackSoundTest : public HackingFixture {
protected:
    HackSoundTest() {
        std::string scene = kHackLevelScene;
        const std::string from = R"("itemName": "Door", "hackingTime": 0.5,)";
        // The text must match the shared scene exactly. If that scene changes and find returns
        // npos, replace throws out_of_range, and the test does not go on with the short hack.
        scene.replace(scene.find(from), from.size(),
                      R"("itemName": "Door", "hackingTime": 1.5,)"
                      R"( "hackInProgressSFX": {"asset": "audio/hack_progress"},)");
        BootLevel(scene);
        // StartHackLevel is not used for the edited scene, so the pointer to the door is set here
        // by hand.
        door = &Get<CountingHackable>("Door");
    }
    // Searches the sounds being played by the name of their clip, as the pool also holds other
    // effects. Units without a source or a clip are skipped.
    static bool InProgressPlaying() {
        for (const Ref<VelnoAudioSource>& unit : SFXPlayer::GetAudioSourcePool().GetTakenUnits()) {
            const AudioSource* s = unit ? unit->GetAudioSource() : nullptr;
            if (s && s->IsPlaying() && s->GetClip() && s->GetClip()->GetName() == "hack_progress") {
                return true;
            }
        }
        return false;
    }
};

TEST_F(HackSoundTest, TheInProgressSoundLastsTheWholeHackAndEndsWithIt) {
    StandAt(kAtDoor);
    TapHackButton();
    // Checks each tenth of a second up to 1.4 s of the 1.5 s hack. The clip lasts 0.5 s, so it has
    // to loop to be heard in the later checks.
    for (int i = 1; i <= 14; ++i) {
        engine.RunSeconds(0.1f);
        ASSERT_FALSE(door->IsHacked());
        EXPECT_TRUE(InProgressPlaying()) << 0.1f * i << " s into the hack";
    }
    engine.RunSeconds(0.15f);
    ASSERT_TRUE(door->IsHacked());
    EXPECT_FALSE(InProgressPlaying());

    // Cancelled by moving: the sound stops with the hack.
    engine.RunSeconds(2.1f);
    // The wait outlasts the turn-off delay of 2 s, so the door is on offer again for the next
    // hack.
    ASSERT_FALSE(door->IsHacked());
    TapHackButton();
    // Longer than one run of the clip, so the sound that the move has to stop is a looping one.
    engine.RunSeconds(0.8f);
    EXPECT_TRUE(InProgressPlaying());
    Nudge();
    EXPECT_FALSE(InProgressPlaying());

    // The device goes mid-hack: its sound goes with it instead of looping on.
    engine.RunSeconds(1.1f);
    // The pause after the cancel is one second, so by now the door has a panel to tap again.
    TapHackButton();
    engine.RunSeconds(0.8f);
    ASSERT_TRUE(InProgressPlaying());
    // The sound plays on a pooled source outside the door's entity, so destroying the door does
    // not silence it by itself; the hack has to stop it. The frame that follows lets the
    // destruction take effect.
    Destroy(&door->GetEntity());
    engine.RunFrames(1);
    EXPECT_FALSE(InProgressPlaying());
}

TEST(HackingPanelPlacementTest, APanelOverTheEdgeSlidesBackIntoTheSafeArea) {
    // A 1080 x 1920 screen whose safe area leaves 40 px at the sides and 100 px at the top.
    Screen::SetSize(1080, 1920);
    // The area runs from x 40 to 1040 and from y 0 to 1820.
    Screen::SetSafeArea(40, 0, 1000, 1820);
    struct Case {
        Rect2D drawn;
        Vector2 shift;
    };
    // A panel from x 1000 to 1200 passes the right limit of 1040 by 160 and moves left by that
    // much; one starting at -50 needs 90 to reach 40. The last is 1200 wide and cannot fit the
    // 1000, so its centre goes from 600 to the area's 540, a shift of -60.
    for (const Case& c :
         {Case{{500, 500, 200, 100}, {0, 0}}, Case{{1000, 500, 200, 100}, {-160, 0}},
          Case{{-50, 500, 200, 100}, {90, 0}}, Case{{500, 1800, 200, 100}, {0, -80}},
          Case{{0, 0, 1200, 100}, {-60, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.drawn.x << "," << c.drawn.y);
        const Vector2 shift = GetShiftIntoSafeArea(c.drawn);
        EXPECT_NEAR(shift.x, c.shift.x, 1e-4f);
        EXPECT_NEAR(shift.y, c.shift.y, 1e-4f);
    }
    // With a margin of 20 px the panel stops that far inside the area; one wider than the
    // narrowed area is centred in it.
    for (const Case& c :
         {Case{{500, 500, 200, 100}, {0, 0}}, Case{{1000, 500, 200, 100}, {-180, 0}},
          Case{{-50, 500, 200, 100}, {110, 0}}, Case{{500, 1800, 200, 100}, {0, -100}},
          Case{{10, 10, 980, 100}, {40, 10}}}) {
        SCOPED_TRACE(testing::Message() << "margin " << c.drawn.x << "," << c.drawn.y);
        // The margin narrows the area to x 60 to 1020 and y 20 to 1800, which adds 20 to each
        // shift above. The last panel is 980 wide against 960, so its centre moves from 500 to
        // 540, while its height fits and it only rises from 10 to 20.
        const Vector2 shift = GetShiftIntoSafeArea(c.drawn, 20);
        EXPECT_NEAR(shift.x, c.shift.x, 1e-4f);
        EXPECT_NEAR(shift.y, c.shift.y, 1e-4f);
    }
    // Screen is global state, so the full area is restored for the tests that run after this one.
    Screen::SetSafeArea(0, 0, 1080, 1920);
}

TEST_F(HackableTest, TheBubbleOfADeviceAtTheScreensEdgeStaysOnTheScreen) {
    StandAt(kAtDoor);
    HackingUIPanel* panel = door->GetHackingUIPanel();
    ASSERT_NE(panel, nullptr);
    const Camera* cam = Camera::GetMain();
    // A panel point that projects onto the right edge of the screen.
    const Vector3 onScreen = cam->WorldToScreenPoint(panel->GetWorldPosition());
    // Five pixels from the right edge of a screen 1080 wide. Keeping the projected depth puts the
    // new point as far from the camera as the old one.
    const Vector3 edge = cam->ScreenToWorldPoint(Vector3(1075, onScreen.y, onScreen.z));
    panel->SetWorldPosition(edge);
    // The panel is placed again during the frame, so the bubble's rectangle is valid only after
    // it.
    engine.RunFrames(1);
    const Rect2D bubble = Get<UIRect>("HackingPanels/HackingPanel/Bubble").GetScreenRect();
    EXPECT_GE(bubble.x, 0);
    // The half pixel allows for rounding. The next check is the opposite bound, so a bubble pushed
    // far to the left fails as well.
    EXPECT_LE(bubble.x + bubble.width, 1080.5f);
    EXPECT_GT(bubble.x + bubble.width, 1000) << "it moves no further than it must";
}

// The parameter is true for a won level and false for a lost one; both outcomes have to end a
// running hack in the same way.
class HackAtTheOutcomeTest : public HackableTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HackAtTheOutcomeTest, ARunningHackIsCancelledWithoutItsActionOrReport) {
    const bool won = GetParam();
    const std::string trace = OpenTrace();
    int hacks = 0;
    door->OnHack.AddListener([&] { ++hacks; });
    StandAt(kAtDoor);
    door->GetHackingUIPanel()->HackButtonPressed();
    engine.RunFrames(10);
    ASSERT_TRUE(player->IsCurrentlyHacking());

    won ? ProgressManager::CompleteCurrentLevel() : ProgressManager::FailCurrentLevel();
    // Read straight after the outcome: lock and panel must be given back within that call, not in
    // a later frame.
    EXPECT_FALSE(player->IsCurrentlyHacking());
    EXPECT_EQ(door->GetHackingUIPanel(), nullptr);
    EXPECT_EQ(TakenPanels(), 0);
    // Past the hacking time (and short of the lose screen's replay).
    engine.RunSeconds(0.8f);
    EXPECT_FALSE(door->IsHacked());
    EXPECT_TRUE(door->journal.empty());
    EXPECT_EQ(hacks, 0);
    // The outcome may write reports of its own, so the lines are only searched for a hack and not
    // compared as a whole list.
    for (const std::string& line : AnalyticsLines()) {
        EXPECT_EQ(line.find("hacked"), std::string::npos) << line;
    }
    EXPECT_EQ(HackEvents(trace), (std::vector<std::string>{"hack_offered Door", "hack_started Door",
                                                           "hack_cancelled Door"}));
    // Nor can a hack start now.
    door->Hack();
    EXPECT_FALSE(player->IsCurrentlyHacking());
}

// Names the two runs Won and Lost in the test output in place of an index.
INSTANTIATE_TEST_SUITE_P(Outcome, HackAtTheOutcomeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

TEST_F(HackableTest, ADisabledDeviceReleasesTheLockAndRefusesToBeHacked) {
    // Disabled mid-hack: the lock goes, so another device can be hacked.
    StandAt(kAtBoth);
    door->GetHackingUIPanel()->HackButtonPressed();
    engine.RunFrames(5);
    ASSERT_TRUE(player->IsCurrentlyHacking());
    // Disabling has to release the player's lock. If it stayed held, the lamp could not be hacked
    // below.
    door->SetEnabled(false);
    EXPECT_FALSE(player->IsCurrentlyHacking());
    // Longer than the full 0.5 s, so a hack that merely went on in the background would have
    // succeeded by now.
    engine.RunSeconds(0.6f);
    EXPECT_FALSE(door->IsHacked());
    lamp->GetHackingUIPanel()->HackButtonPressed();
    EXPECT_TRUE(player->IsCurrentlyHacking());
    engine.RunSeconds(0.55f);
    EXPECT_TRUE(lamp->IsHacked());

    // The disabled device's standing offer takes no hack.
    ASSERT_NE(door->GetHackingUIPanel(), nullptr);
    // A disabled device may still show its panel, so the refusal has to come when the hack is
    // started.
    door->GetHackingUIPanel()->HackButtonPressed();
    EXPECT_FALSE(player->IsCurrentlyHacking());
}

TEST_F(HackableTest, AStandingOfferKeepsItsPanel) {
    StandAt(kAtDoor);
    HackingUIPanel* panel = door->GetHackingUIPanel();
    ASSERT_NE(panel, nullptr);
    // Offered again while the offer stands (a remote vehicle handing control back does so).
    door->CheckPlayerAndDisplayUI();
    // The door is not hacked, yet turning it off looks for the player again and so repeats the
    // offer a second time.
    door->TurnOff();
    EXPECT_EQ(door->GetHackingUIPanel(), panel);
    EXPECT_EQ(TakenPanels(), 1);
    StandAt(kAway);
    // Had a repeated offer taken another panel, the first would have no owner left to return it,
    // and the count would stay above 0.
    EXPECT_EQ(TakenPanels(), 0);
}

}  // namespace
}  // namespace nw::test
