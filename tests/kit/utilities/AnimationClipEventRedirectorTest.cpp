/*
 * Checks a relay with ten numbered events: finding an event by name, raising it through its
 * method, and raising it by name through type information so that it reaches listeners bound in
 * level data. The first two tests use a bare component without an engine. The last must register
 * its types before loading the scene, because the level data refers to them by name.
 */
#include "kit/utilities/AnimationClipEventRedirector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/utilities/KitUtilitiesTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeBuilder.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

TEST(AnimationClipEventRedirector, GetEventKnowsExactlyTheTenNames) {
    AnimationClipEventRedirector relay;
    GameEvent* events[] = {&relay.OnEvent1, &relay.OnEvent2, &relay.OnEvent3, &relay.OnEvent4,
                           &relay.OnEvent5, &relay.OnEvent6, &relay.OnEvent7, &relay.OnEvent8,
                           &relay.OnEvent9, &relay.OnEvent10};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(relay.GetEvent("Event" + std::to_string(i + 1)), events[i]) << i + 1;
    }
    // Near misses: the match covers the whole name and respects case, so neither a prefix, a stray
    // space nor a number outside 1 to 10 finds an event.
    for (const char* name : {"event1", "EVENT2", "Event0", "Event11", "OnEvent1", "", "Event 1"}) {
        EXPECT_EQ(relay.GetEvent(name), nullptr) << name;
    }
}

TEST(AnimationClipEventRedirector, EachCallRaisesItsOwnEvent) {
    AnimationClipEventRedirector relay;
    relay.Event4();  // nothing bound: nothing happens
    std::vector<int> raised;
    for (int i = 1; i <= 10; ++i) {
        relay.GetEvent("Event" + std::to_string(i))->AddListener([&raised, i] {
            raised.push_back(i);
        });
    }
    void (AnimationClipEventRedirector::*calls[])() = {
        &AnimationClipEventRedirector::Event1, &AnimationClipEventRedirector::Event2,
        &AnimationClipEventRedirector::Event3, &AnimationClipEventRedirector::Event4,
        &AnimationClipEventRedirector::Event5, &AnimationClipEventRedirector::Event6,
        &AnimationClipEventRedirector::Event7, &AnimationClipEventRedirector::Event8,
        &AnimationClipEventRedirector::Event9, &AnimationClipEventRedirector::Event10};
    for (auto call : calls) (relay.*call)();
    // Comparing the full list shows that each method raises its own event once and no other; a
    // swapped pair would change the order.
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

class RelayTarget : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

TEST(AnimationClipEventRedirector, ClipCallsByNameReachListenersBoundInLevelData) {
    RegisterKitUtilitiesTypes();
    // The registry is global and can outlive this test, so a repeated run in the same process must
    // not register the type again.
    if (!TypeRegistry::Get().Has(typeid(RelayTarget))) {
        RegisterType<RelayTarget, Component>("RelayTarget").Op("Hit", &RelayTarget::Hit);
    }
    TestEngine engine;
    engine.LoadScene(R"({"entities": [
      {"name": "Rig", "components": [{"type": "AnimationClipEventRedirector",
        "OnEvent7": [{"target": "Door", "component": "RelayTarget", "call": "Hit"}]}]},
      {"name": "Door", "components": [{"type": "RelayTarget"}]}]})");
    Scene& scene = engine.Get().GetActiveScene();
    auto* relay = scene.FindRoot("Rig")->GetComponent<AnimationClipEventRedirector>();
    auto* door = scene.FindRoot("Door")->GetComponent<RelayTarget>();
    ASSERT_NE(relay, nullptr);
    const OpInfo* op = relay->GetTypeInfo()->FindOp("Event7");
    ASSERT_NE(op, nullptr);
    // Event7 takes no argument, so an empty Value is passed.
    op->call(*relay, Value());
    relay->GetTypeInfo()->FindOp("Event6")->call(*relay, Value());
    // Event6 has no listener in the level data, so only the Event7 call may count; a relay that
    // mixed up its events would give 0 or 2.
    EXPECT_EQ(door->hits, 1);
}

}  // namespace
}  // namespace nw::test
