/*
 * Checks which Enter, Stay and Exit events a physics world reports as colliders move, vanish or
 * change layers. A typical test places a trigger and a body, steps the world once and compares the
 * full event list, so missing, extra and misordered events all fail. Changes are made between
 * steps and are expected to show in the events of the next one. Several tests build their own
 * worlds so that each case starts with no remembered pairs.
 */
#include <functional>

#include "tests/platform/physics/PhysicsTestScene.h"

namespace nw::test {
namespace {

using Events = std::vector<TriggerEvent>;
using PhysicsTriggers = PhysicsScene;

TEST_F(PhysicsTriggers, KinematicSphereEntersStaysAndExitsStaticBox) {
    world.AddCollider(Trigger(Box(100, {0, 0, 0}, {2, 2, 2})));
    BodyHandle body = KinematicSphere(1, {-3, 0, 0}, 0.25f);

    // The sphere touches the box while |x| <= 1.25; it moves 0.5 per step.
    std::vector<Events> perStep;
    // Step 3 ends at x = -1.5, still outside, and step 4 at -1, inside. Step 8 ends at 1 and step
    // 9 at 1.5, which gives one Enter, four Stays and one Exit.
    for (int step = 1; step <= 10; ++step) {
        world.MoveBody(body, {{-3 + 0.5f * step, 0, 0}});
        perStep.push_back(StepEvents());
    }
    const Events none;
    const std::vector<Events> expected = {
        none,           none,           none,           {Enter(100, 1)}, {Stay(100, 1)},
        {Stay(100, 1)}, {Stay(100, 1)}, {Stay(100, 1)}, {Exit(100, 1)},  none};
    EXPECT_EQ(perStep, expected);
}

// While a box or a sphere holds every shape of a moving body deep inside, the last exact answer
// stands in for a new test; the moment one shape is no longer certainly inside, the pair is
// tested again. Both holders reach 2 from their centre along x.
TEST_F(PhysicsTriggers, ABodyMovingInsideABoxOrSphereIsRetestedOnceAShapeNearsItsEdge) {
    struct Step {
        float x;  // the body's position; sphere 2 sits 1 to its right
        Events expected;
    };
    // Both spheres have radius 0.3. At x = 1.2 sphere 2 is centred at 2.2 and still reaches in to
    // 1.9; at 1.35 it reaches only to 2.05 and is out. At -2.4 sphere 1 ends at -2.1, outside,
    // while sphere 2 at -1.4 is inside. The rows build on each other, as each expects Enter or
    // Stay according to the one before.
    const Step steps[] = {
        {0.0f, {Enter(100, 1), Enter(100, 2)}},
        {0.1f, {Stay(100, 1), Stay(100, 2)}},   // both deep inside: the answer is reused
        {0.9f, {Stay(100, 1), Stay(100, 2)}},   // sphere 2 reaches the edge, still in
        {1.2f, {Stay(100, 1), Stay(100, 2)}},   // its centre is out, the sphere still reaches in
        {1.35f, {Exit(100, 2), Stay(100, 1)}},  // now it is out, sphere 1 still deep inside
        {0.2f, {Enter(100, 2), Stay(100, 1)}},
        {-2.4f, {Exit(100, 1), Stay(100, 2)}},
    };
    for (const ColliderDesc& holder :
         {Trigger(Box(100, {0, 0, 0}, {4, 4, 4})), Trigger(Sphere(100, {0, 0, 0}, 2.0f))}) {
        // A new world per holder, so the first row expects Enter again.
        PhysicsWorld w;
        w.AddCollider(holder);
        BodyDesc kinematic;
        kinematic.isKinematic = true;
        BodyHandle body = w.AddBody(kinematic);
        w.AddCollider(Sphere(1, {0, 0, 0}, 0.3f, body));
        w.AddCollider(Sphere(2, {1, 0, 0}, 0.3f, body));
        for (const Step& step : steps) {
            w.MoveBody(body, {{step.x, 0, 0}});
            w.Step(Dt);
            EXPECT_EQ(w.GetTriggerEvents(), step.expected)
                << (holder.shape == ColliderDesc::Shape::Box ? "box" : "sphere")
                << " at x = " << step.x;
        }
    }
}

TEST_F(PhysicsTriggers, EventsComeExitsFirstThenEntersThenStaysEachSortedByPair) {
    // Trigger 20 is added before trigger 10, yet the events of 10 must come first.
    world.AddCollider(Trigger(Box(20, {0, 0, 0}, {1, 1, 1})));
    world.AddCollider(Trigger(Box(10, {10, 0, 0}, {1, 1, 1})));
    BodyHandle a = KinematicSphere(5, {0, 0, 0}, 0.2f);
    KinematicSphere(2, {10, 0, 0}, 0.2f);
    EXPECT_EQ(StepEvents(), (Events{Enter(10, 2), Enter(20, 5)}));

    // The sphere jumps from one trigger into the other, giving all three kinds in one step. Kind
    // outranks id: Exit(20, 5) precedes the events of trigger 10.
    world.SetPose(a, {{10.2f, 0, 0}});
    EXPECT_EQ(StepEvents(), (Events{Exit(20, 5), Enter(10, 5), Stay(10, 2)}));
}

// Each trigger is reported once as the trigger and once as the other side, so a single overlap
// gives two events.
TEST_F(PhysicsTriggers, TwoTriggersReportOncePerSide) {
    world.AddCollider(Trigger(Box(7, {0, 0, 0}, {1, 1, 1})));
    BodyHandle body = Body({0.5f, 0, 0}, true);
    world.AddCollider(Trigger(Sphere(3, {0, 0, 0}, 0.3f, body)));
    EXPECT_EQ(StepEvents(), (Events{Enter(3, 7), Enter(7, 3)}));
}

TEST_F(PhysicsTriggers, ExactShapesDecideNotBoundingBoxes) {
    // The sphere's box overlaps the trigger's corner region, the sphere itself does not.
    world.AddCollider(Trigger(Box(1, {0, 0, 0}, {1, 1, 1})));
    // The trigger's corner is at (0.5, 0.5). From (0.8, 0.8) it is 0.424 away, more than the
    // radius of 0.35; from (0.7, 0.7) it is 0.283 away.
    BodyHandle body = KinematicSphere(2, {0.8f, 0.8f, 0}, 0.35f);
    EXPECT_TRUE(StepEvents().empty());
    world.SetPose(body, {{0.7f, 0.7f, 0}});
    EXPECT_EQ(StepEvents(), (Events{Enter(1, 2)}));
}

TEST_F(PhysicsTriggers, PairsOfStaticCollidersNeverReport) {
    world.AddCollider(Trigger(Box(1, {0, 0, 0}, {2, 2, 2})));
    world.AddCollider(Box(2, {0.5f, 0, 0}, {1, 1, 1}));
    // It has no body, which is what makes a collider static here, whatever is done to its pose
    // later.
    ColliderHandle moving = world.AddCollider(Trigger(Sphere(3, {5, 0, 0}, 0.5f)));
    EXPECT_TRUE(StepEvents().empty());
    // A teleported static trigger is still static.
    world.SetColliderPose(moving, {{0, 0, 0}});
    EXPECT_TRUE(StepEvents().empty());
    // The second step shows that the teleport does not produce a late event either.
    EXPECT_TRUE(StepEvents().empty());
}

TEST_F(PhysicsTriggers, TriggerOnABodyFollowsItButIgnoresItsOwnColliders) {
    world.AddCollider(Trigger(Box(50, {5, 0, 0}, {1, 1, 1})));
    BodyHandle body = Body({0, 0, 0}, true);
    world.AddCollider(Sphere(1, {0, 0, 0}, 0.5f, body));
    // This trigger wholly encloses sphere 1, but both belong to one body, so the pair is left out
    // before and after the move.
    world.AddCollider(Trigger(Sphere(2, {0, 0, 0}, 1.0f, body)));
    EXPECT_TRUE(StepEvents().empty());
    world.MoveBody(body, {{4.6f, 0, 0}});
    // At x = 4.6 both spheres reach past the box's face at 4.5. The two triggers report each
    // other, and the box also reports solid sphere 1.
    EXPECT_EQ(StepEvents(), (Events{Enter(2, 50), Enter(50, 1), Enter(50, 2)}));
}

TEST_F(PhysicsTriggers, LayerMatrixBlocksTriggerPairsAndRefiltersWhenChanged) {
    world.AddCollider(OnLayer(Trigger(Box(1, {0, 0, 0}, {2, 2, 2})), 4));
    BodyHandle body = Body({0, 0, 0}, true);
    world.AddCollider(OnLayer(Sphere(2, {0, 0, 0}, 0.5f, body), 31));
    // The matrix is symmetric: a block set as (31, 4) reads back as (4, 31).
    world.SetLayerCollision(31, 4, false);
    EXPECT_FALSE(world.GetLayerCollision(4, 31));
    EXPECT_TRUE(StepEvents().empty());
    // Nothing moves from here on, so the Enter and the Exit come from the matrix change alone. A
    // pair kept from an earlier step must be filtered again.
    world.SetLayerCollision(4, 31, true);
    EXPECT_EQ(StepEvents(), (Events{Enter(1, 2)}));
    world.SetLayerCollision(4, 31, false);
    EXPECT_EQ(StepEvents(), (Events{Exit(1, 2)}));
}

TEST_F(PhysicsTriggers, LeavingByRemovalOrDisablingExitsAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(PhysicsWorld&, ColliderHandle trigger, BodyHandle body,
                           ColliderHandle other)>
            leave;
    };
    // Each action ends the same overlap in a different way. They receive the trigger, the body and
    // the other collider, and ignore what they don't need.
    const Case cases[] = {
        {"remove other", [](PhysicsWorld& w, auto, auto, auto o) { w.RemoveCollider(o); }},
        {"disable other",
         [](PhysicsWorld& w, auto, auto, auto o) { w.SetColliderEnabled(o, false); }},
        {"remove body", [](PhysicsWorld& w, auto, auto b, auto) { w.RemoveBody(b); }},
        {"remove trigger", [](PhysicsWorld& w, auto t, auto, auto) { w.RemoveCollider(t); }},
        {"disable trigger",
         [](PhysicsWorld& w, auto t, auto, auto) { w.SetColliderEnabled(t, false); }},
        {"layer blocked",
         [](PhysicsWorld& w, auto, auto, auto o) {
             // Layer 9 is used for the other collider alone, so blocking it against layer 0
             // affects just this pair.
             w.SetColliderLayer(o, 9);
             w.SetLayerCollision(9, 0, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld fresh;
        ColliderDesc box = Trigger(Box(1, {0, 0, 0}, {2, 2, 2}));
        ColliderHandle trigger = fresh.AddCollider(box);
        BodyDesc bd;
        bd.isKinematic = true;
        BodyHandle body = fresh.AddBody(bd);
        ColliderHandle other = fresh.AddCollider(Sphere(2, {0, 0, 0}, 0.5f, body));
        fresh.Step(Dt);
        ASSERT_EQ(fresh.GetTriggerEvents(), (Events{Enter(1, 2)}));
        c.leave(fresh, trigger, body, other);
        fresh.Step(Dt);
        // The Exit still carries both ids, even where one of the colliders has been removed. It
        // comes once: the following step reports nothing.
        EXPECT_EQ(fresh.GetTriggerEvents(), (Events{Exit(1, 2)}));
        fresh.Step(Dt);
        EXPECT_TRUE(fresh.GetTriggerEvents().empty());
    }
}

TEST_F(PhysicsTriggers, DisableAndEnableBetweenStepsExitsAndEntersAgain) {
    world.AddCollider(Trigger(Box(1, {0, 0, 0}, {2, 2, 2})));
    BodyHandle body = Body({0, 0, 0}, true);
    ColliderHandle sphere = world.AddCollider(Sphere(2, {0, 0, 0}, 0.5f, body));
    EXPECT_EQ(StepEvents(), (Events{Enter(1, 2)}));
    // The overlap is the same before and after, but disabling ends the pair for good. The next
    // step therefore reports an Exit and a new Enter instead of a Stay.
    world.SetColliderEnabled(sphere, false);
    world.SetColliderEnabled(sphere, true);
    EXPECT_EQ(StepEvents(), (Events{Exit(1, 2), Enter(1, 2)}));
    EXPECT_EQ(StepEvents(), (Events{Stay(1, 2)}));
}

TEST_F(PhysicsTriggers, SleepingBodyKeepsStaying) {
    // The floor touches the trigger as well, but both are static, so the only pair is trigger 2
    // with the body's box 3.
    world.AddCollider(Box(1, {0, -0.5f, 0}, {10, 1, 10}));
    world.AddCollider(Trigger(Box(2, {0, 0.5f, 0}, {3, 1, 3})));
    BodyHandle body = Body({0, 0.5f, 0});
    world.AddCollider(Box(3, {0, 0, 0}, {1, 1, 1}, body));
    for (int i = 0; i < 300; ++i) world.Step(Dt);
    // Without this the test would prove nothing, as an awake body would be tested in the ordinary
    // way.
    ASSERT_TRUE(world.IsSleeping(body));
    EXPECT_EQ(world.GetTriggerEvents(), (Events{Stay(2, 3)}));
}

}  // namespace
}  // namespace nw::test
