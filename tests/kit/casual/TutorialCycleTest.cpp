// Tutorial cycles: binding to another component's event by name, the relations that fire it,
// the run of a cycle's steps with its highlight, hand and guide, and the stored progress across
// runs (completion, tied cycles, restarts, resuming and skipping).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/casual/TutorialCycle.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "tests/kit/casual/TutorialFixture.h"

namespace nw::test {
namespace {

using casual::ListenToEvent;
using casual::TutorialCycle;

// A component with one event of every kind a tutorial can wait for.
class EventSource : public Component {
public:
    GameEvent Ping;
    IntEvent Count;
    FloatEvent Level;
    StringEvent Word;
    BoolEvent Flag;
    // Registered like the events but not one of them, to check that binding looks at a field's
    // kind and not only at its name.
    int notAnEvent = 0;
};

// Binding finds a field by the name given here, so these strings have to match the event names in
// the test cases and scenes.
void RegisterEventSource() {
    RegisterType<EventSource, Component>("EventSource")
        .Field("Ping", &EventSource::Ping)
        .Field("Count", &EventSource::Count)
        .Field("Level", &EventSource::Level)
        .Field("Word", &EventSource::Word)
        .Field("Flag", &EventSource::Flag)
        .Field("notAnEvent", &EventSource::notAnEvent);
}

// Runs a cycle against a real scene and writes down each of its events in one journal, so that
// tests compare the whole order of a run and not just single events.
class TutorialCycleTest : public TutorialFixture {
protected:
    // The scenes name EventSource in their data, so the type has to be known before the first
    // load.
    TutorialCycleTest() { RegisterEventSource(); }

    // Loads the UI, an event source and a cycle with the given fields; run frames to start it.
    void LoadCycle(const std::string& cycleFields) {
        LoadUi(R"(, {"name": "Source", "components": [{"type": "EventSource"}]},
                  {"name": "Tutorial", "components": [{"type": "TutorialCycle", )" +
               cycleFields + "}]}");
        source = &Get<EventSource>("Source");
        cycle = &Get<TutorialCycle>("Tutorial");
        // A test may load the cycle several times, and each run is compared on its own.
        journal.clear();
        // Copied into every listener below, since this local is gone by the time the events fire.
        auto note = [this](const std::string& what) { journal.push_back(what); };
        // Hooked up before any frame runs. A cycle that activates by default does so in the first
        // frames, and its first events would otherwise be lost.
        cycle->OnActivated.AddListener([note] { note("activated"); });
        cycle->OnExecuted.AddListener([note] { note("executed"); });
        cycle->OnCompleted.AddListener([note] { note("completed"); });
        cycle->OnNoNeedToActivate.AddListener([note] { note("no need"); });
        cycle->OnStepActivated.AddListener(
            [note](int i) { note("step " + std::to_string(i) + " activated"); });
        cycle->OnStepExecuted.AddListener(
            [note](int i) { note("step " + std::to_string(i) + " executed"); });
        cycle->OnStepCompleted.AddListener(
            [note](int i) { note("step " + std::to_string(i) + " completed"); });
        // Steps have events of their own beside the cycle's. They are noted under different words,
        // so the journal shows both and the order between them.
        for (std::size_t i = 0; i < cycle->steps.size(); ++i) {
            cycle->steps[i].OnActivate.AddListener(
                [note, i] { note("step " + std::to_string(i) + " OnActivate"); });
            cycle->steps[i].OnResumed.AddListener(
                [note, i] { note("step " + std::to_string(i) + " resumed"); });
        }
    }
    static bool Has(const std::string& key) { return Prefs::HasKey(key); }
    bool DimShown() { return Get<UIElement>("UI/Dim").IsVisible(); }
    bool HandShown() { return Get<UIElement>("UI/Hand").IsVisible(); }
    bool GuideShown() { return Get<UIElement>("UI/Guide/Box").IsVisible(); }

    EventSource* source = nullptr;
    TutorialCycle* cycle = nullptr;
    std::vector<std::string> journal;
};

// A source event as level data names it.
std::string Listen(const std::string& event, const std::string& type,
                   const std::string& extra = "") {
    // extra is appended right after the last field, so it must begin with a comma of its own.
    return R"({"Target": {"ref": "Source"}, "ComponentName": "EventSource", "EventName": ")" +
           event + R"(", "selectedType": ")" + type + "\"" + extra + "}";
}

TEST_F(TutorialCycleTest, BindingNeedsATargetItsComponentAndAnEventFieldOfTheSelectedKind) {
    // The cycle is not used here; the load is needed for the event source in the scene.
    LoadCycle(R"("steps": [])");
    struct Case {
        std::string name;
        std::string component;
        std::string event;
        ListenToEvent::AcceptedTypes type;
        bool targetIsComponent;
        bool bound;
    };
    using T = ListenToEvent::AcceptedTypes;
    // A refused case differs from a valid one in a single point, so each check of the binding is
    // met separately: component type, component on the entity, field, kind of field and selected
    // kind.
    const std::vector<Case> cases = {
        {"void", "EventSource", "Ping", T::Void, false, true},
        {"int through a component target", "EventSource", "Count", T::Int, true, true},
        {"bool", "EventSource", "Flag", T::Bool, false, true},
        {"no such component type", "Nothing", "Ping", T::Void, false, false},
        {"a component the entity lacks", "Canvas", "Ping", T::Void, false, false},
        {"no such field", "EventSource", "Pong", T::Void, false, false},
        {"a field that is no event", "EventSource", "notAnEvent", T::Int, false, false},
        {"an event of another kind", "EventSource", "Count", T::Float, false, false},
        {"no kind selected", "EventSource", "Ping", T::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListenToEvent listen;
        // Level data may point at the entity or at one of its components; both have to lead to the
        // same binding.
        listen.Target = c.targetIsComponent ? Ref<Object>(source) : Ref<Object>(&Find("Source"));
        listen.ComponentName = c.component;
        listen.EventName = c.event;
        listen.selectedType = c.type;
        int fired = 0;
        EXPECT_EQ(listen.Initialize([&fired] { ++fired; }), c.bound);
        // A listener that is not bound has no event to start or stop.
        if (!c.bound) continue;
        // A component given as the target has been replaced by its entity.
        EXPECT_EQ(listen.Target.Get(), &Find("Source"));
        listen.StartListening();
        // All three events are raised, but only the selected one may count. The default relations
        // let any value through, so the 1 and the true fire without further setup.
        source->Ping.Invoke();
        source->Count.Invoke(1);
        source->Flag.Invoke(true);
        EXPECT_EQ(fired, 1);
        // Stopping removes the subscription, so the same three events leave the count where it
        // was.
        listen.StopListening();
        source->Ping.Invoke();
        source->Count.Invoke(1);
        source->Flag.Invoke(true);
        EXPECT_EQ(fired, 1);
    }
    // Has a kind but neither target nor names: binding reports failure and does not follow the
    // empty reference.
    ListenToEvent noTarget;
    noTarget.selectedType = T::Void;
    EXPECT_FALSE(noTarget.Initialize([] {}));
}

TEST_F(TutorialCycleTest, AValueFiresOnlyWhenItSatisfiesTheRelation) {
    LoadCycle(R"("steps": [])");
    using N = ListenToEvent::NumberRelations;
    using S = ListenToEvent::StringRelations;
    using B = ListenToEvent::BoolRelations;
    struct NumberCase {
        N relation;
        std::vector<float> firing;  // of -1, 2, 3
    };
    // The three values lie below, on and above the 2 they are compared with, so strict and
    // inclusive relations give different lists.
    for (const NumberCase& c : std::vector<NumberCase>{{N::Any, {-1, 2, 3}},
                                                       {N::Equals, {2}},
                                                       {N::GreaterThan, {3}},
                                                       {N::LessThan, {-1}},
                                                       {N::GreaterThanOrEqual, {2, 3}},
                                                       {N::LessThanOrEqual, {-1, 2}}}) {
        SCOPED_TRACE(static_cast<int>(c.relation));
        // Satisfies only compares, so it can be tried without binding to an event first.
        ListenToEvent listen;
        listen.numberRelation = c.relation;
        listen.numberToCompareAgainst = 2;
        std::vector<float> fired;
        for (float v : {-1.0f, 2.0f, 3.0f}) {
            if (listen.Satisfies(v)) fired.push_back(v);
        }
        EXPECT_EQ(fired, c.firing);
    }
    struct StringCase {
        S relation;
        std::vector<std::string> firing;  // of "hack", "unhack", "hacked", "door"
    };
    // "unhack" only ends with the text and "hacked" only starts with it, while "door" lacks it.
    // Each relation therefore lets a different set through.
    for (const StringCase& c :
         std::vector<StringCase>{{S::Any, {"hack", "unhack", "hacked", "door"}},
                                 {S::Equals, {"hack"}},
                                 {S::Contiains, {"hack", "unhack", "hacked"}},
                                 {S::EndsWith, {"hack", "unhack"}},
                                 {S::StartsWith, {"hack", "hacked"}}}) {
        SCOPED_TRACE(static_cast<int>(c.relation));
        ListenToEvent listen;
        listen.stringRelation = c.relation;
        listen.stringToCompareAgainst = "hack";
        std::vector<std::string> fired;
        for (const char* v : {"hack", "unhack", "hacked", "door"}) {
            // The conversion is needed: a plain character pointer would turn into a bool before it
            // turned into a string, and the bool comparison would be called.
            if (listen.Satisfies(std::string(v))) fired.push_back(v);
        }
        EXPECT_EQ(fired, c.firing);
    }
    // A flag has no "any" case in this test; each setting accepts exactly one of the two values.
    ListenToEvent flag;
    flag.boolRelation = B::False;
    EXPECT_FALSE(flag.Satisfies(true));
    EXPECT_TRUE(flag.Satisfies(false));
    flag.boolRelation = B::True;
    EXPECT_TRUE(flag.Satisfies(true));
    EXPECT_FALSE(flag.Satisfies(false));

    // Bound to the source's events, ints are compared as numbers and strings by their text.
    ListenToEvent count;
    count.Target = &Find("Source");
    count.ComponentName = "EventSource";
    count.EventName = "Count";
    count.selectedType = ListenToEvent::AcceptedTypes::Int;
    count.numberRelation = N::GreaterThan;
    // Set between two whole numbers: 2 stays below it and 3 passes it.
    count.numberToCompareAgainst = 2.5f;
    int fired = 0;
    ASSERT_TRUE(count.Initialize([&fired] { ++fired; }));
    count.StartListening();
    source->Count.Invoke(2);
    EXPECT_EQ(fired, 0);
    source->Count.Invoke(3);
    EXPECT_EQ(fired, 1);
}

// Step 0 waits for Ping, then lifts the target, points at it and shows its guide until the
// count passes 2; step 1 executes at once and completes after half a second, clearing it all.
const std::string kTwoSteps =
    R"("cycleID": "intro", "activateByDefault": true, "steps": [
    {"guide": "Tap the button", "guidePositionIndex": 1, "AutomaticallyExecute": false,
     "savingState": "OnExecution", "useHighlighter": true,
     "gosToHighlight": [{"ref": "UI/Target"}], "pointAt": {"ref": "UI/Target"},
     "ExecutionEvent": )" +
    Listen("Ping", "Void") + R"(, "CompletionEvent": )" +
    Listen("Count", "Int", R"(, "numberRelation": "GreaterThan", "numberToCompareAgainst": 2)") +
    R"(},
    {"autoCompleteAfter": 0.5, "dehighlight": true, "hidePointer": true, "hideGuideBox": true,
     "savingState": "OnActivation"}])";

TEST_F(TutorialCycleTest, StepsRunInOrderOnTheirEventsAndTheCycleIsStoredAsDone) {
    LoadCycle(kTwoSteps);
    // Three frames let the cycle activate and execute and step 0 activate. The step then waits,
    // because it does not execute by itself.
    engine.RunFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"activated", "executed", "step 0 OnActivate",
                                                 "step 0 activated"}));
    EXPECT_EQ(cycle->curStepIndex, 0);
    // Step 0 is saved on execution, so merely activating it leaves no trace in the preferences.
    EXPECT_FALSE(Has("intro_step"));
    // The aids also belong to the execution; until Ping the screen looks as before.
    EXPECT_FALSE(DimShown());
    journal.clear();

    source->Ping.Invoke();
    engine.RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"step 0 executed"}));
    EXPECT_TRUE(DimShown());
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(GuideShown());
    EXPECT_EQ(Get<Text>("UI/Guide/Box/Text").GetText(), "Tap the button");
    EXPECT_NE(Find("UI/Target").GetComponent<Canvas>(), nullptr);
    // The pair says where to resume: step 0, with state 1 for "saved at execution". Step 1 below
    // is saved at activation and stores state 0.
    EXPECT_EQ(Prefs::GetInt("intro_step", -1), 0);
    EXPECT_EQ(Prefs::GetInt("intro_saved_step_state", -1), 1);
    // A second Ping does not execute the step again.
    journal.clear();
    source->Ping.Invoke();
    // 2 is not greater than 2, so the completion event is heard but does not satisfy its relation.
    source->Count.Invoke(2);
    engine.RunFrames(1);
    EXPECT_TRUE(journal.empty());

    source->Count.Invoke(3);
    engine.RunFrames(2);
    // Step 1 executes at once when activated: no OnActivate of its own.
    EXPECT_EQ(journal, (std::vector<std::string>{"step 0 completed", "step 1 executed",
                                                 "step 1 activated"}));
    EXPECT_EQ(Prefs::GetInt("intro_step", -1), 1);
    EXPECT_EQ(Prefs::GetInt("intro_saved_step_state", -1), 0);
    // Step 1 clears the aids when it completes, not when it starts, so the dimming of step 0 is
    // still there.
    EXPECT_TRUE(DimShown());
    journal.clear();
    // Past the half second after which step 1 completes by itself.
    engine.RunSeconds(0.6f);
    EXPECT_EQ(journal, (std::vector<std::string>{"step 1 completed", "completed"}));
    EXPECT_FALSE(DimShown());
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(GuideShown());
    EXPECT_EQ(Prefs::GetInt("intro_completed", 0), 1);

    // The next run finds it done.
    LoadCycle(kTwoSteps);
    engine.RunFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"no need"}));
    // No step was started: a completed cycle reports "no need" and stays idle.
    EXPECT_EQ(cycle->curStepIndex, -1);
}

TEST_F(TutorialCycleTest, StoredProgressDecidesHowTheNextRunStarts) {
    // stored is what an earlier run left in the preferences. keys are those present afterwards,
    // whatever their values.
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, int>> stored;
        std::string fields;
        std::vector<std::string> journal;  // after three frames
        std::vector<std::string> keys;     // of intro_completed, intro_step, ..._state
    };
    // The five seconds keep the step open, so the journal after three frames ends with its
    // activation.
    const std::string oneStep = R"("steps": [{"autoCompleteAfter": 5}])";
    const std::string threeSkips =
        R"("steps": [{"onResuming": "Skip"}, {"onResuming": "Skip"}, {"autoCompleteAfter": 5}])";
    // A fresh start begins with "activated"; a resumed run begins with "executed", because its
    // activation belongs to an earlier run. Without steps, the cycle completes while it is still
    // executing, which puts "completed" before "executed". The 0.01 s timer is shorter than a
    // frame, so that cycle finishes within the three frames. Index 7 in a cycle with one step
    // cannot be resumed and is replaced by a new start.
    const std::vector<Case> cases = {
        {"no steps complete as soon as the cycle executes",
         {},
         R"("steps": [])",
         {"activated", "completed", "executed"},
         {"intro_completed"}},
        {"done but the tied cycle is not: runs again",
         {{"intro_completed", 1}},
         R"("tiedCycleID": "other", )" + oneStep,
         {"activated", "executed", "step 0 executed", "step 0 activated"},
         {"intro_completed"}},
        {"done and so is the tied cycle",
         {{"intro_completed", 1}, {"other_completed", 1}},
         R"("tiedCycleID": "other", )" + oneStep,
         {"no need"},
         {"intro_completed"}},
        {"a restartable cycle leaves no keys",
         {},
         R"("canRestartAfterCompletion": true, "steps": [{"autoCompleteAfter": 0.01}])",
         {"activated", "executed", "step 0 executed", "step 0 activated", "step 0 completed",
          "completed"},
         {}},
        {"skipping the saved last step completes the cycle",
         {{"intro_step", 2}, {"intro_saved_step_state", 0}},
         R"("steps": [{}, {}, {"onResuming": "Skip"}])",
         {"executed", "completed"},
         {"intro_completed", "intro_step", "intro_saved_step_state"}},
        {"skipping a saved step activates the next one a frame later",
         {{"intro_step", 1}, {"intro_saved_step_state", 0}},
         threeSkips,
         {"executed", "step 2 executed", "step 2 activated"},
         {"intro_step", "intro_saved_step_state"}},
        {"a step saved at execution executes again",
         {{"intro_step", 0}, {"intro_saved_step_state", 1}},
         R"("steps": [{"AutomaticallyExecute": false, "autoCompleteAfter": 5}])",
         {"executed", "step 0 resumed", "step 0 executed"},
         {"intro_step", "intro_saved_step_state"}},
        {"a saved step the cycle does not have starts it over",
         {{"intro_step", 7}, {"intro_saved_step_state", 0}},
         oneStep,
         {"activated", "executed", "step 0 executed", "step 0 activated"},
         {"intro_step", "intro_saved_step_state"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress stored by the previous case would otherwise decide how this one starts.
        Prefs::DeleteAll();
        // Written before the load, since the cycle reads its progress when it starts.
        for (const auto& [key, value] : c.stored) Prefs::SetInt(key, value);
        LoadCycle(R"("cycleID": "intro", "activateByDefault": true, )" + c.fields);
        engine.RunFrames(3);
        EXPECT_EQ(journal, c.journal);
        std::vector<std::string> keys;
        // Collected in the fixed order that the cases use for their lists, so the two can be
        // compared directly.
        for (const char* key : {"intro_completed", "intro_step", "intro_saved_step_state"}) {
            if (Has(key)) keys.push_back(key);
        }
        EXPECT_EQ(keys, c.keys);
    }
}

TEST_F(TutorialCycleTest, ResumingPastAStepBringsBackTheHighlightAndHandItLeftOn) {
    // Step 0 lifted the target and pointed at it; when the run resumes at step 1, the highlight
    // and the hand come back, unless step 0 cleared them itself when it completed.
    struct Case {
        std::string name;
        std::string clears;
        bool restored;
    };
    const std::vector<Case> cases = {
        {"left on", "", true},
        {"cleared by the step itself", R"(, "dehighlight": true, "hidePointer": true)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        // As if the last run had ended after step 1 executed. Step 0 is not run again; its aids
        // have to be worked out from its settings.
        Prefs::SetInt("intro_step", 1);
        Prefs::SetInt("intro_saved_step_state", 1);
        // Step 1 asks for neither highlight nor hand, so whatever is shown must stem from step 0.
        // Its long timer keeps it from completing during the check.
        LoadCycle(R"("cycleID": "intro", "steps": [
            {"useHighlighter": true, "gosToHighlight": [{"ref": "UI/Target"}],
             "pointAt": {"ref": "UI/Target"})" +
                  c.clears + R"(},
            {"savingState": "OnExecution", "autoCompleteAfter": 5}])");
        engine.RunFrames(3);
        EXPECT_EQ(cycle->curStepIndex, 1);
        EXPECT_EQ(DimShown(), c.restored);
        EXPECT_EQ(HandShown(), c.restored);
        // The canvas on the target shows that the lift itself was restored and not just the
        // dimming behind it.
        EXPECT_EQ(Find("UI/Target").GetComponent<Canvas>() != nullptr, c.restored);
    }
}

TEST_F(TutorialCycleTest, AnUnboundCompletionEventLeavesTheStepToItsTimer) {
    // EventSource has no field called "Missing", so the completion event cannot be bound. The
    // timer is then the only way on.
    LoadCycle(R"("activateByDefault": true, "steps": [
        {"autoCompleteAfter": 0.3, "CompletionEvent": )" +
              Listen("Missing", "Void") + "}]");
    engine.RunFrames(3);
    // The failed binding neither stops the cycle nor completes the step early.
    EXPECT_EQ(cycle->curStepIndex, 0);
    // Past the 0.3 s timer. The cycle has a single step, so its completion also ends the cycle and
    // leaves "completed" as the last entry.
    engine.RunSeconds(0.35f);
    EXPECT_EQ(journal.back(), "completed");
}

}  // namespace
}  // namespace nw::test
