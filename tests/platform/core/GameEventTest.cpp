/*
 * Exercises events from both sides: listeners added in code, and listeners read from scene text
 * that call registered operations by name. Most checks collect what ran, in a local list or in the
 * Journal the Recorder components write to, and compare the whole sequence, so a missing, extra or
 * misplaced call fails. Listeners added in code can end through their owner, a token or an
 * EventConnection, between invokes or during one. Scene tests that invoke events load the text
 * into the fixture's engine and clear the Journal first.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/GameEvent.h"
#include "platform/core/LevelLoader.h"
#include "platform/core/Scene.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// GoogleTest builds a new fixture for each test, so each has its own engine, built before SetUp
// registers the Recorder type.
class GameEventTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRecorder(); }
    TestEngine engine;
};

TEST_F(GameEventTest, ListenersRunInOrderAndDestroyedOwnersAreSkippedAndDropped) {
    Entity& a = Entity::Create("a");
    Entity& b = Entity::Create("b");
    std::vector<std::string> calls;
    IntEvent ev;
    ev.AddListener(&a, [&](int v) { calls.push_back("a" + std::to_string(v)); });
    ev.AddListener(&b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
    ev.AddListener([&](int v) { calls.push_back("free" + std::to_string(v)); });
    ev.Invoke(1);
    Destroy(&a);
    // Lets the destruction take effect before the next invoke.
    engine.RunFrames(1);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "free1", "b2", "free2"}));
    // The listener owned by a is gone from the list; b's and the ownerless one remain.
    EXPECT_EQ(ev.GetListenerCount(), 2);
}

TEST_F(GameEventTest, ChangesDuringAnInvokeAreWellDefined) {
    GameEvent ev;
    std::vector<std::string> calls;
    // Captured by reference and filled in only after the first listener is added, so the lambda
    // sees the real token when it runs.
    ListenerToken second;
    ev.AddListener([&] {
        calls.push_back("first");
        ev.RemoveListener(second);                          // takes effect at once
        ev.AddListener([&] { calls.push_back("added"); });  // called from the next invoke
    });
    second = ev.AddListener([&] { calls.push_back("second"); });
    ev.AddListener([&] { calls.push_back("third"); });
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    // The first listener runs again and adds one more, which waits as before; only the one added
    // during the previous invoke is called. A third invoke would call two.
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

TEST_F(GameEventTest, ANestedInvokeSeesTheSameListeners) {
    GameEvent ev;
    int depth = 0, calls = 0;
    ev.AddListener([&] {
        ++calls;
        // Only the outer call finds depth 0 and invokes again; the inner finds 1 and stops, which
        // gives two calls.
        if (depth++ == 0) ev.Invoke();
    });
    ev.Invoke();
    EXPECT_EQ(calls, 2);
}

TEST_F(GameEventTest, PersistentListenersFromLevelDataCallOperationsByName) {
    // SetActive names no component, so it is called on the entity itself. "eventArg" passes on the
    // number given to Invoke; "arg" is a constant from the text.
    engine.LoadScene(R"({"entities": [
      {"name": "Source", "components": [{"type": "Recorder", "label": "src",
        "OnPing": [
          {"target": "Sink", "component": "Recorder", "call": "Ping"},
          {"target": "Sink", "component": "Recorder", "call": "Add", "arg": 5},
          {"target": "Sink", "call": "SetActive", "arg": false}
        ],
        "OnNumber": [{"target": "Sink", "component": "Recorder", "call": "Add", "eventArg": true}]}]},
      {"name": "Sink", "components": [{"type": "Recorder", "label": "sink"}]}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    auto* src = scene.FindRoot("Source")->GetComponent<Recorder>();
    Entity* sinkEntity = scene.FindRoot("Sink");
    auto* sink = sinkEntity->GetComponent<Recorder>();
    // Drops entries written while loading, so the comparison below holds only calls from the two
    // invokes.
    Journal().clear();
    src->OnNumber.Invoke(7);
    EXPECT_EQ(sink->count, 7);
    src->OnPing.Invoke();
    EXPECT_EQ(sink->count, 12);
    EXPECT_FALSE(sinkEntity->IsActiveSelf());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sink.Add 7", "sink.Ping", "sink.Add 5",
                                                   "sink.OnDisable"}));
    // A destroyed target is skipped: nothing is called, nothing is written.
    Destroy(sinkEntity);
    engine.RunFrames(1);
    Journal().clear();
    // Captures log output, since a skipped target must not cause a warning either.
    LogCapture log;
    src->OnPing.Invoke();
    src->OnNumber.Invoke(3);
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(log.GetLines().empty());
}

// Operations of two and three arguments take their arguments from "args": constants of any
// kind (enumerations by name, references resolved like fields) and the event's own argument;
// overloads of one name are told apart by the number and kinds of the arguments written.
TEST_F(GameEventTest, ListenersCallOperationsOfSeveralArgumentsAndPickOverloads) {
    // Say is called in three forms: one text, a text with a number, and two texts. Source and Sink
    // share the root Unit so that one Instantiate call copies both ends of the connections.
    engine.LoadScene(R"({"entities": [
      {"name": "Unit", "children": [
        {"name": "Source", "components": [{"type": "Recorder", "label": "src",
          "OnPing": [
            {"target": "Unit/Sink", "component": "Recorder", "call": "Move", "args": [3, true]},
            {"target": "Unit/Sink", "component": "Recorder", "call": "Place",
             "args": ["roof", 2.5, {"ref": "Unit/Source"}]},
            {"target": "Unit/Sink", "component": "Recorder", "call": "Feel", "args": ["Angry", 2]},
            {"target": "Unit/Sink", "component": "Recorder", "call": "Say", "arg": "hi"},
            {"target": "Unit/Sink", "component": "Recorder", "call": "Say", "args": ["hi", 2]},
            {"target": "Unit/Sink", "component": "Recorder", "call": "Say", "args": ["hi", "you"]}
          ],
          "OnNumber": [{"target": "Unit/Sink", "component": "Recorder", "call": "Move",
                        "args": [{"eventArg": true}, false]}]}]},
        {"name": "Sink", "components": [{"type": "Recorder", "label": "sink"}]}]}
    ]})");
    Scene& scene = engine.Get().GetActiveScene();
    auto* src = scene.Find("Unit/Source")->GetComponent<Recorder>();
    Journal().clear();
    src->OnPing.Invoke();
    // 4 fills the first argument and the constant false the second, giving "Move 4 slow".
    src->OnNumber.Invoke(4);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"sink.Move 3 fast", "sink.Place roof 2.500000 src",
                                        "sink.Feel Angry 2", "sink.Say hi", "sink.Say hi x2",
                                        "sink.Say hi to you", "sink.Move 4 slow"}));
    // A copy calls its own parts: the reference argument is remapped with the clone.
    Entity* copy = Instantiate(*scene.FindRoot("Unit"));
    // Searched from the copy's own transform, as the original has children of the same names.
    auto* copySrc = copy->GetTransform().Find("Source")->GetEntity().GetComponent<Recorder>();
    // New labels tell the copy's Journal lines from the original's.
    copySrc->label = "copy";
    copy->GetTransform().Find("Sink")->GetEntity().GetComponent<Recorder>()->label = "copysink";
    Journal().clear();
    copySrc->OnPing.Invoke();
    ASSERT_GE(Journal().size(), 2u);
    EXPECT_EQ(Journal()[1], "copysink.Place roof 2.500000 copy");
}

TEST_F(GameEventTest, BadArgumentListsAreClearErrors) {
    struct Case {
        const char* listener;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"target": "A", "component": "Recorder", "call": "Move"})",
         "operation \"Move\" takes 2 arguments (int, bool), got 0: list them in \"args\""},
        {R"({"target": "A", "component": "Recorder", "call": "Move", "args": [1, true, 2]})",
         "operation \"Move\" takes 2 arguments (int, bool), got 3"},
        {R"({"target": "A", "component": "Recorder", "call": "Move", "args": [1]})",
         "\"args\" must be a list of two or three arguments"},
        {R"({"target": "A", "component": "Recorder", "call": "Move", "arg": 1, "args": [1, true]})",
         "a listener takes one of \"arg\", \"args\" and \"eventArg\""},
        {R"({"target": "A", "component": "Recorder", "call": "Move", "args": [1, "yes"]})",
         "expected true or false, got a string"},
        {R"({"target": "A", "component": "Recorder", "call": "Feel", "args": ["Sulky", 1]})",
         "Sulky"},
        {R"({"target": "A", "component": "Recorder", "call": "Move", "args": [{"eventArg": 1}, true]})",
         "args[0]: the event's argument is written {\"eventArg\": true}"},
        {R"({"target": "A", "component": "Recorder", "call": "Move", "args": [true, {"eventArg": true}]})",
         "operation \"Move\" takes bool, but the event passes no argument"},
    };
    for (const Case& c : cases) {
        // The listener goes under OnPing, which passes no argument; the last case relies on that.
        // The closing text ends, in turn, the listener list, component, component list, entity,
        // entity list and scene.
        std::string json =
            std::string(
                R"({"entities": [{"name": "A", "components": [{"type": "Recorder", "OnPing": [)") +
            c.listener + "]}]}]}";
        // New for each case, so a message from an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(engine.Get().LoadSceneFromText(json, "bad.json", error)) << c.listener;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nexpected: " << c.expected;
    }
}

TEST_F(GameEventTest, AConnectionRemovesItsListenerWhenDestroyedOrMovedOver) {
    IntEvent ev;
    std::vector<std::string> calls;
    EventConnection kept = ev.Connect([&](int v) { calls.push_back("kept" + std::to_string(v)); });
    {
        // Lives to the end of the block, so it hears 1 but not 2.
        EventConnection scoped =
            ev.Connect([&](int v) { calls.push_back("scoped" + std::to_string(v)); });
        ev.Invoke(1);
    }
    ev.Invoke(2);
    // Moving hands the listener on; assigning over a connection removes the old listener.
    EventConnection moved = std::move(kept);
    EXPECT_FALSE(kept.IsConnected());
    EXPECT_TRUE(moved.IsConnected());
    ev.Invoke(3);
    // The new listener is connected first, then the assignment removes the old one, so 4 reaches
    // only the new.
    moved = ev.Connect([&](int v) { calls.push_back("new" + std::to_string(v)); });
    ev.Invoke(4);
    moved.Disconnect();
    ev.Invoke(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept1", "scoped1", "kept2", "kept3", "new4"}));
    EXPECT_EQ(ev.GetListenerCount(), 0);
}

TEST_F(GameEventTest, AConnectionMayOutliveItsEventAndIsNotCarriedByCopies) {
    int calls = 0;
    EventConnection outliving;
    {
        GameEvent ev;
        outliving = ev.Connect([&] { ++calls; });
        // Copied while a connection is active: if the copy took that listener along, the total
        // would be 11 instead of 10.
        GameEvent copy(ev);
        // Disconnecting from the original must not reach into the copy or the reverse.
        EventConnection onCopy = copy.Connect([&] { calls += 10; });
        outliving.Disconnect();
        copy.Invoke();
        // Connects again so that the event is destroyed with a live connection, which must then
        // report itself unconnected.
        outliving = ev.Connect([&] { ++calls; });
    }
    EXPECT_FALSE(outliving.IsConnected());
    outliving.Disconnect();  // the event is gone: nothing to do, nothing touched
    EXPECT_EQ(calls, 10);
}

TEST_F(GameEventTest, DisconnectingDuringAnInvokeSkipsTheLaterListener) {
    GameEvent ev;
    std::vector<std::string> calls;
    // Declared first so the lambda can refer to it; the connection is assigned before the first
    // invoke.
    EventConnection second;
    EventConnection first = ev.Connect([&] {
        calls.push_back("first");
        second.Disconnect();
    });
    second = ev.Connect([&] { calls.push_back("second"); });
    ev.Invoke();
    // Disconnects second once more; a repeated call changes nothing.
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

}  // namespace
}  // namespace nw::test
