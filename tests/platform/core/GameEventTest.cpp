#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Scene.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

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
    engine.RunFrames(1);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "free1", "b2", "free2"}));
    EXPECT_EQ(ev.GetListenerCount(), 2);
}

TEST_F(GameEventTest, ChangesDuringAnInvokeAreWellDefined) {
    GameEvent ev;
    std::vector<std::string> calls;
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
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

TEST_F(GameEventTest, ANestedInvokeSeesTheSameListeners) {
    GameEvent ev;
    int depth = 0, calls = 0;
    ev.AddListener([&] {
        ++calls;
        if (depth++ == 0) ev.Invoke();
    });
    ev.Invoke();
    EXPECT_EQ(calls, 2);
}

TEST_F(GameEventTest, PersistentListenersFromLevelDataCallOperationsByName) {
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
    Journal().clear();
    src->OnNumber.Invoke(7);
    EXPECT_EQ(sink->count, 7);
    src->OnPing.Invoke();
    EXPECT_EQ(sink->count, 12);
    EXPECT_FALSE(sinkEntity->IsActiveSelf());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sink.Add 7", "sink.Ping", "sink.Add 5",
                                                   "sink.OnDisable"}));
    // A destroyed target is skipped.
    Destroy(sinkEntity);
    engine.RunFrames(1);
    src->OnPing.Invoke();
}

}  // namespace
}  // namespace nw::test
