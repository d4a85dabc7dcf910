// The level's tutorial zones: elements shown while the player is in their step volume, at most
// one on screen, completed by their completion volume and remembered per level scene.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/triggers/CustomTrigger.h"
#include "game/tutorial/GameTutorialTypes.h"
#include "game/tutorial/TutorialCycle.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UIElementGroup.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

using level_tutorial::TutorialCycle;

// Counts how often its entity is activated.
class ActivationCounter : public Component {
public:
    // The label entities load with "active" false, so a label's first showing is its first count.
    // Each hide and show after that adds one more, which reveals a re-show that leaves the final
    // visibility unchanged.
    void OnEnable() override { ++enables; }
    int enables = 0;
};

// One test can call Play several times over the same preference store. That is how it restarts the
// level: the scene is loaded anew while the stored completion keys stay, until Prefs::DeleteAll
// clears them.
class LevelTutorialCycleTest : public ::testing::Test {
protected:
    // The types must be registered before Play loads a scene that names them. The store is in
    // memory, so each test starts with no completion keys.
    LevelTutorialCycleTest() : prefs(PrefsStore::Open(":memory:")) {
        RegisterGameTutorialTypes();
        RegisterType<ActivationCounter, Component>("ActivationCounter");
        Prefs::SetCurrent(prefs.get());
    }
    // This body runs before the members are destroyed, so the global pointer is dropped while the
    // store still exists.
    ~LevelTutorialCycleTest() override { Prefs::SetCurrent(nullptr); }

    // A run of the level (the scene is called "test"): two elements, each with a UI group, a
    // label entity (inactive until shown) and its step and completion volumes; cycleFields and
    // elementFields (for both elements) are extra members.
    void Play(const std::string& cycleFields = "", const std::string& elementFields = "") {
        // The suffix n ties one element's parts together: "0" refers to UI/Group0, Label0, Step0
        // and Done0. elementFields follows the last member, so a non-empty value has to begin with
        // a comma.
        auto element = [&](const std::string& n) {
            return R"({"UIEGList": [{"ref": "UI/Group)" + n +
                   R"("}], "tutorialEntities": [{"ref": "Label)" + n +
                   R"("}], "stepTrigger": {"ref": "Step)" + n +
                   R"("}, "completeTrigger": {"ref": "Done)" + n + "\"}" + elementFields + "}";
        };
        auto volumes = [](const std::string& n) {
            return R"({"name": "Step)" + n +
                   R"(", "components": [{"type": "CustomTrigger", "layers": [8]}]},
                      {"name": "Done)" +
                   n + R"(", "components": [{"type": "CustomTrigger", "layers": [8]}]},
                      {"name": "Label)" +
                   n + R"(", "active": false, "components": [{"type": "ActivationCounter"}]})";
        };
        // cycleFields is inserted just before "tutorialElements", so a non-empty value has to end
        // with a comma, the reverse of elementFields.
        engine.LoadScene(R"({"entities": [
          {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Hint0", "components": [{"type": "UIRect"}, {"type": "Text"},
               {"type": "UIElement", "startVisible": false}]},
            {"name": "Group0", "components": [{"type": "UIElementGroup",
               "elements": [{"ref": "UI/Hint0"}]}]},
            {"name": "Hint1", "components": [{"type": "UIRect"}, {"type": "Text"},
               {"type": "UIElement", "startVisible": false}]},
            {"name": "Group1", "components": [{"type": "UIElementGroup",
               "elements": [{"ref": "UI/Hint1"}]}]}]},
          )" + volumes("0") +
                         ", " + volumes("1") +
                         R"(,
          {"name": "Tutorial", "components": [{"type": "LevelTutorialCycle", )" +
                         cycleFields + R"("tutorialElements": [)" + element("0") + ", " +
                         element("1") + "]}]}]}");
        engine.RunFrames(1);
        // Fetched again on every Play, so that cycle points into the scene just loaded and not at
        // the component of an earlier run.
        cycle = &Get<TutorialCycle>("Tutorial");
    }
    template <class T>
    T& Get(const std::string& path) {
        Entity* e = engine.Get().GetActiveScene().Find(path);
        EXPECT_NE(e, nullptr) << path;
        return *e->GetComponent<T>();
    }
    // Fires the volume's event directly with a null collider. The scene holds no player body, so a
    // test decides exactly when a zone is entered or left and needs no physics frames.
    void Enter(const std::string& volume) { Get<CustomTrigger>(volume).OnEnter.Invoke(nullptr); }
    void Leave(const std::string& volume) { Get<CustomTrigger>(volume).OnExit.Invoke(nullptr); }
    // True only when the element's UI group is visible and its label entity is active, so it turns
    // false as soon as either one is hidden.
    bool Shown(const std::string& n) {
        return Get<UIElementGroup>("UI/Group" + n).IsVisible() &&
               engine.Get().GetActiveScene().Find("Label" + n)->IsActiveSelf();
    }
    int Activations(const std::string& n) { return Get<ActivationCounter>("Label" + n).enables; }

    // Declared before engine, so it is destroyed after it: members go in reverse order.
    std::unique_ptr<PrefsStore> prefs;
    TestEngine engine;
    TutorialCycle* cycle = nullptr;
};

TEST_F(LevelTutorialCycleTest, AnElementShowsWhileThePlayerIsInItsZoneAndOneAtATime) {
    Play();
    EXPECT_TRUE(cycle->isActive);
    Enter("Step0");
    EXPECT_TRUE(Shown("0"));
    EXPECT_EQ(cycle->curDisplayedStepIndex, 0);
    // Entering the zone of the element on screen hides it and shows it again.
    Enter("Step0");
    EXPECT_TRUE(Shown("0"));
    // One activation from the first entry and one from the second. A count of 1 would mean the
    // second entry had left the element untouched.
    EXPECT_EQ(Activations("0"), 2);
    // Another element's zone takes its place.
    Enter("Step1");
    // Step0 was never left, so it is the entry into Step1 alone that hides element 0.
    EXPECT_FALSE(Shown("0"));
    EXPECT_TRUE(Shown("1"));
    EXPECT_EQ(cycle->curDisplayedStepIndex, 1);
    Leave("Step1");
    EXPECT_FALSE(Shown("1"));
    // -1 stands for no element on screen, since 0 is a valid index.
    EXPECT_EQ(cycle->curDisplayedStepIndex, -1);
}

TEST_F(LevelTutorialCycleTest, ACompletedElementStaysHiddenButStillHidesTheOneOnScreen) {
    Play();
    Enter("Step0");
    Enter("Done0");
    EXPECT_FALSE(Shown("0"));
    // The key is made from the scene name "test" and the element's index, so completing element 0
    // leaves no key for element 1.
    EXPECT_EQ(Prefs::GetInt("TUTORIAL_CYCLE_test_STEP_0_COMPLETED"), 1);
    EXPECT_FALSE(Prefs::HasKey("TUTORIAL_CYCLE_test_STEP_1_COMPLETED"));
    // Element 1 is put on screen first so that entering Step0 has something to hide. Element 0 is
    // already completed and does not take its place, which leaves nothing shown.
    Enter("Step1");
    Enter("Step0");
    EXPECT_FALSE(Shown("0"));
    EXPECT_FALSE(Shown("1"));
    EXPECT_EQ(cycle->curDisplayedStepIndex, -1);

    // With RepeatInCycle it comes back in the same play.
    Prefs::DeleteAll();
    // The store was just emptied, so element 0 starts this play uncompleted and the completion
    // that RepeatInCycle overrides is the one made on the next line.
    Play("", R"(, "RepeatInCycle": true)");
    cycle->CompleteStep(0);
    Enter("Step0");
    EXPECT_TRUE(Shown("0"));
}

TEST_F(LevelTutorialCycleTest, CompletionIsRememberedPerElementAndForTheWholeLevel) {
    struct Case {
        std::string name;
        std::string cycleFields;
        std::string elementFields;
        bool firstShown;   // element 0, completed in the first play
        bool secondShown;  // element 1, not completed
    };
    const std::vector<Case> cases = {
        {"a completed element is not shown again", "", "", false, true},
        {"unless it repeats on restart", "", R"(, "RepeatOnCycleRestart": true)", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        Play(c.cycleFields, c.elementFields);
        cycle->CompleteStep(0);
        // The second play reads the key that CompleteStep stored in the first, as a restarted
        // level would.
        Play(c.cycleFields, c.elementFields);
        Enter("Step0");
        EXPECT_EQ(Shown("0"), c.firstShown);
        Enter("Step1");
        EXPECT_EQ(Shown("1"), c.secondShown);
    }

    // A completed level tutorial leaves its zones idle, unless it restarts on completion.
    Prefs::DeleteAll();
    Play();
    cycle->TutorialComplete();
    EXPECT_EQ(Prefs::GetInt("TUTORIAL_CYCLE_test_COMPLETED"), 1);
    Play();
    EXPECT_FALSE(cycle->isActive);
    Enter("Step1");
    EXPECT_FALSE(Shown("1"));
    // On an inactive cycle even a direct call with a valid index stores nothing.
    cycle->CompleteStep(1);
    EXPECT_FALSE(Prefs::HasKey("TUTORIAL_CYCLE_test_STEP_1_COMPLETED"));
    // The level's completion key is still stored here, so the cycle being active again comes from
    // restartOnComplete and not from an emptied store.
    Play(R"("restartOnComplete": true, )");
    EXPECT_TRUE(cycle->isActive);
    Enter("Step1");
    EXPECT_TRUE(Shown("1"));
}

TEST_F(LevelTutorialCycleTest, StepIndicesOutsideTheListAreIgnoredAndADisabledCycleStopsListening) {
    Play();
    // The list has two elements, so 2 is the first index past its end and -1 the last one before
    // its start.
    cycle->CompleteStep(2);
    cycle->CompleteStep(-1);
    EXPECT_FALSE(Prefs::HasKey("TUTORIAL_CYCLE_test_STEP_2_COMPLETED"));
    LogCapture log;
    cycle->StartStep(5);
    EXPECT_TRUE(log.Contains("no tutorial element 5"));
    cycle->StartStep(1);
    EXPECT_TRUE(Shown("1"));
    // The volumes still fire their events below; with the cycle disabled, neither the step nor the
    // completion volume has an effect.
    cycle->SetEnabled(false);
    Enter("Step0");
    Enter("Done0");
    EXPECT_FALSE(Shown("0"));
    EXPECT_FALSE(Prefs::HasKey("TUTORIAL_CYCLE_test_STEP_0_COMPLETED"));
}

}  // namespace
}  // namespace nw::test
