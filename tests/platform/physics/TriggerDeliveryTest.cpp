/*
 * Checks which trigger calls reach which entity, in what order and how often. Probes on the
 * entities write lines such as "zone.Enter(Mover)" to one shared journal, the label naming the
 * hearer and the brackets the other side. A test sets up an overlap, runs some frames and compares
 * the journal with the expected lines. Since the journal keeps growing, tests with several phases
 * clear it before the phase they check. Probe flags let a handler destroy or disable something in
 * the middle of a delivery.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsEngineFixture.h"

namespace nw::test {
namespace {

using TriggerDeliveryTest = PhysicsEngineTest;
using Journal = std::vector<std::string>;

// A static trigger box and a kinematic sphere body, both carrying a probe.
struct Pair {
    // Plain pointers that go stale once a test destroys the entity, so names and labels needed
    // afterwards have to be copied first.
    Entity* zone;
    Entity* mover;
};

// The zone covers -1 to 1 on each axis, so a mover at the origin overlaps it from the first step.
// Being kinematic, the mover stays where it is put and the overlap lasts until a test ends it.
Pair MakeZoneAndMover(const Vector3& moverPosition) {
    Entity& zone = Entity::Create("Zone");
    zone.SetLayer(12);
    auto* box = zone.AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({2, 2, 2});
    zone.AddComponent<TriggerProbe>()->label = "zone";
    Entity& mover = Entity::Create("Mover");
    mover.GetTransform().SetPosition(moverPosition);
    mover.AddComponent<Rigidbody>()->SetIsKinematic(true);
    mover.AddComponent<SphereCollider>()->SetRadius(0.25f);
    mover.AddComponent<TriggerProbe>()->label = "mover";
    return {&zone, &mover};
}

TEST_F(TriggerDeliveryTest, EnterStayExitReachBothEntitiesWithTheOtherColliderFromLevelData) {
    engine.LoadScene(R"({"entities": [
      {"name": "Zone", "layer": 12, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "TriggerProbe", "label": "zone"}]},
      {"name": "Mover", "position": [-3, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "SphereCollider", "radius": 0.25},
        {"type": "TriggerProbe", "label": "mover"},
        {"type": "Slider", "velocity": [5, 0, 0]}]}
    ]})");
    // The sphere touches the box when its centre is at x = -1.25, after 1.75 / 5 = 0.35 s, and
    // leaves it at 0.85 s, so 1.5 s covers the whole passage.
    engine.RunSeconds(1.5f);

    const Journal& j = TriggerJournal();
    // Six lines are one pair each of Enter, Stay and Exit. Stopping here on fewer keeps the
    // indexes below inside the journal.
    ASSERT_GE(j.size(), 6u);
    // The trigger's entity hears first, then the other side, in every step.
    EXPECT_EQ(j[0], "zone.Enter(Mover)");
    EXPECT_EQ(j[1], "mover.Enter(Zone)");
    EXPECT_EQ(j[j.size() - 2], "zone.Exit(Mover)");
    EXPECT_EQ(j[j.size() - 1], "mover.Exit(Zone)");
    // Steps through the Stay lines in pairs, after the two Enter lines and before the last two,
    // which are the Exits.
    for (std::size_t i = 2; i + 2 < j.size(); i += 2) {
        EXPECT_EQ(j[i], "zone.Stay(Mover)") << i;
        EXPECT_EQ(j[i + 1], "mover.Stay(Zone)") << i;
    }
    // Inside for (2 + 2 * 0.25) / 5 = 0.5 s: about 25 steps of stay.
    EXPECT_NEAR(static_cast<double>(j.size() - 4) / 2, 24, 2);
}

TEST_F(TriggerDeliveryTest, ReportedLayerIsTheColliderEntitysOwnAndIsReReadEachStep) {
    Entity& zone = Make("Zone", {0, 0, 0}, 12);
    auto* box = zone.AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    auto* probe = zone.AddComponent<TriggerProbe>();
    probe->label = "zone";
    Entity& carrier = Make("Carrier", {0, 0, 0}, 9);
    carrier.AddComponent<Rigidbody>()->SetIsKinematic(true);
    // The collider sits on a child while the body sits on its parent, and the two have different
    // layers, so the test can tell whose layer is reported.
    Entity& hitBox = Make("HitBox", {0, 0.2f, 0}, 13, &carrier);
    hitBox.AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});

    engine.RunFrames(3);
    ASSERT_EQ(TriggerJournal().front(), "zone.Enter(HitBox)");
    // Layer 13 is the hit box's own, not the carrier's 9, although the body reported with it is
    // the carrier's.
    EXPECT_EQ(probe->lastLayer, 13);
    EXPECT_EQ(probe->lastBody, "Carrier");

    // The new layer no longer meets the zone's: the pair ends at the next step.
    Physics::IgnoreLayerCollision(12, 11);
    hitBox.SetLayer(11);
    TriggerJournal().clear();
    engine.RunFrames(3);
    ASSERT_FALSE(TriggerJournal().empty());
    EXPECT_EQ(TriggerJournal().front(), "zone.Exit(HitBox)");
    // Three frames leave a single line: there is no Stay before the Exit and no second Exit after
    // it. Only the zone has a probe, so the other side adds nothing.
    EXPECT_EQ(TriggerJournal().size(), 1u);
}

TEST_F(TriggerDeliveryTest, TwoOverlappingTriggersEachHearTheOtherOnce) {
    Pair pair = MakeZoneAndMover({0, 0, 0});
    pair.mover->GetComponent<SphereCollider>()->SetIsTrigger(true);
    engine.RunFrames(2);
    // Works on a sorted copy, because with two triggers the test does not fix which side hears
    // first. Two frames hold just one physics step, so no Stay line appears yet.
    std::vector<std::string> j = TriggerJournal();
    std::sort(j.begin(), j.end());
    EXPECT_EQ(j, (Journal{"mover.Enter(Zone)", "zone.Enter(Mover)"}));
}

// A probe that has its trigger call-backs from its base only, and one that hears nothing.
class InheritedProbe : public TriggerProbe {};
class DeafComponent : public Component {};

// Trigger call-backs go only to components whose type declares them, which a type does
// through a base as well; an entity with none of them costs a delivery nothing.
TEST_F(TriggerDeliveryTest, CallBacksReachTypesThatHaveThemFromABase) {
    Pair pair = MakeZoneAndMover({0, 0, 0});
    // The original probes go at once, before any step, so that a journal line can only come from
    // the inherited probe.
    DestroyImmediate(pair.mover->GetComponent<TriggerProbe>());
    pair.mover->AddComponent<DeafComponent>();
    pair.mover->AddComponent<InheritedProbe>()->label = "inherited";
    DestroyImmediate(pair.zone->GetComponent<TriggerProbe>());
    pair.zone->AddComponent<DeafComponent>();
    engine.RunFrames(2);
    EXPECT_EQ(TriggerJournal(), (Journal{"inherited.Enter(Zone)"}));
}

// One run of the test: which side destroys itself, and the complete journal that must result, in
// order.
struct DoomCase {
    const char* name;
    bool doomedIsTrigger;
    Journal expected;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const DoomCase& c, std::ostream* os) {
    *os << c.name;
}

class DestroyedInOwnEnterTest : public PhysicsEngineTest,
                                public ::testing::WithParamInterface<DoomCase> {};

// The doomed entity is still there when the survivor's Enter is delivered, even if its own Enter
// came first. After that only the survivor is called, once, with Exit.
TEST_P(DestroyedInOwnEnterTest, GetsNoFurtherCallsAndTheSurvivorSeesItLeave) {
    // Both overlap from the start; the doomed side destroys its entity on entering.
    Pair pair = MakeZoneAndMover({0, 0, 0});
    Entity* doomed = GetParam().doomedIsTrigger ? pair.zone : pair.mover;
    Entity* survivor = GetParam().doomedIsTrigger ? pair.mover : pair.zone;
    doomed->SetName("Doomed");
    doomed->GetComponent<TriggerProbe>()->label = "doomed";
    doomed->GetComponent<TriggerProbe>()->destroySelfOnEnter = true;
    survivor->SetName("Survivor");
    survivor->GetComponent<TriggerProbe>()->label = "survivor";

    engine.RunSeconds(0.5f);
    EXPECT_EQ(TriggerJournal(), GetParam().expected);
    EXPECT_EQ(engine.Get().GetActiveScene().FindRoot("Doomed"), nullptr);
    // The one collider left is the survivor's. In the case TheBody that is the trigger box, so
    // this query counts triggers unless told otherwise.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).size() == 1u);
}

// The trigger's entity hears first, so the doomed side leads only in the case TheTrigger. The
// lambda turns the case name into the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    EitherSide, DestroyedInOwnEnterTest,
    ::testing::Values(
        DoomCase{"TheBody",
                 false,
                 {"survivor.Enter(Doomed)", "doomed.Enter(Survivor)", "survivor.Exit(Doomed)"}},
        DoomCase{"TheTrigger",
                 true,
                 {"doomed.Enter(Survivor)", "survivor.Enter(Doomed)", "survivor.Exit(Doomed)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerDeliveryTest, AHandlerThatDestroysTheOtherSideEndsTheDelivery) {
    // The zone's first probe destroys the mover at once: the zone's second probe and the
    // mover's own probe are never called with a collider that is gone.
    for (bool zoneIsTheTrigger : {true, false}) {
        SCOPED_TRACE(zoneIsTheTrigger ? "the trigger destroys" : "the body destroys");
        Pair pair = MakeZoneAndMover({0, 0, 0});
        Entity* killer = zoneIsTheTrigger ? pair.zone : pair.mover;
        Entity* victim = zoneIsTheTrigger ? pair.mover : pair.zone;
        killer->GetComponent<TriggerProbe>()->destroyOtherNowOnEnter = true;
        // Added after the destroying probe, so it is next in line on the same entity and would be
        // called if the delivery went on.
        killer->AddComponent<TriggerProbe>()->label = "second";
        const std::string killerLabel = killer->GetComponent<TriggerProbe>()->label;
        // Copied now because the victim is gone after the run and its pointer may no longer be
        // used.
        const std::string victimName = victim->GetName();
        TriggerJournal().clear();
        engine.RunFrames(2);
        const Journal& j = TriggerJournal();
        // Counts single lines instead of comparing the whole journal, since in the round where the
        // body destroys, the trigger's own Enter comes first.
        EXPECT_EQ(std::count(j.begin(), j.end(), killerLabel + ".Enter(" + victimName + ")"), 1);
        EXPECT_EQ(std::count(j.begin(), j.end(), "second.Enter(" + victimName + ")"), 0);
        EXPECT_EQ(engine.Get().GetActiveScene().FindRoot(victimName), nullptr);
        engine.RunFrames(3);
        // Clears the origin for the next round; the victim is gone already, and a leftover killer
        // would overlap the new pair.
        DestroyImmediate(killer);
    }
}

TEST_F(TriggerDeliveryTest, ColliderDisabledInsideATriggerCallBackExitsAtTheNextStep) {
    Pair pair = MakeZoneAndMover({0, 0, 0});
    pair.zone->GetComponent<TriggerProbe>()->disableOtherOnEnter = true;
    auto* moverCollider = pair.mover->GetComponent<SphereCollider>();

    // Frame 2 holds the first physics step.
    engine.RunFrames(2);
    // The zone's handler has already disabled the mover's collider when the mover's turn comes,
    // yet the mover still gets its Enter.
    EXPECT_EQ(TriggerJournal(), (Journal{"zone.Enter(Mover)", "mover.Enter(Zone)"}));
    EXPECT_FALSE(moverCollider->IsEnabled());
    EXPECT_FALSE(moverCollider->IsInWorld());
    // The trigger box still covers this point, so triggers are ignored; an empty result then shows
    // that the sphere has left the world.
    EXPECT_TRUE(
        Physics::OverlapSphere({0, 0, 0}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore)
            .empty());

    TriggerJournal().clear();
    engine.RunSeconds(0.1f);
    // Several steps fit into 0.1 s, yet each side gets exactly one Exit and no Stay.
    EXPECT_EQ(TriggerJournal(), (Journal{"zone.Exit(Mover)", "mover.Exit(Zone)"}));

    // Back on, it enters anew (and is switched off again by the zone).
    TriggerJournal().clear();
    pair.zone->GetComponent<TriggerProbe>()->disableOtherOnEnter = false;
    moverCollider->SetEnabled(true);
    engine.RunFrames(2);
    // Stay lines may follow the Enter pair, so only a minimum size is required and just the first
    // two lines are compared.
    ASSERT_GE(TriggerJournal().size(), 2u);
    EXPECT_EQ(TriggerJournal()[0], "zone.Enter(Mover)");
    EXPECT_EQ(TriggerJournal()[1], "mover.Enter(Zone)");
}

}  // namespace
}  // namespace nw::test
