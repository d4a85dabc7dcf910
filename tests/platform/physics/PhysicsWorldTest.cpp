/*
 * Checks the simulation side of a physics world: resting contacts, mass, layers, kinematic motion,
 * sleep, explosions, joints, handles and refused input. Most tests build a small scene, step it at
 * a fixed rate for a few seconds and compare poses or velocities within a tolerance. Some use the
 * fixture's world, while table-driven ones make a new world per case so that nothing carries over.
 * The last part runs one larger scene twice and demands bit-identical results.
 */
#include <algorithm>
#include <cmath>

#include "tests/platform/physics/PhysicsTestScene.h"

namespace nw::test {
namespace {

using PhysicsBodies = PhysicsScene;

// Compares each component on its own, so a failure names the axis. It does not stop the test.
void ExpectNear(const Vector3& actual, const Vector3& expected, float eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST_F(PhysicsBodies, FallingBodyComesToRestOnStaticBox) {
    struct Case {
        const char* name;
        ColliderDesc collider;
        float restHeight;  // of the body's frame, the floor's top being at 0
    };
    // Centre 1 and total height 2 put the capsule's lowest point at the body's origin, so its
    // resting height is 0. The box and the spheres are centred on the body and rest half their
    // size above the floor.
    ColliderDesc capsule;
    capsule.shape = ColliderDesc::Shape::Capsule;
    capsule.radius = 0.3f;
    capsule.height = 2.0f;
    capsule.center = {0, 1, 0};  // body frame at the feet, as for a character
    const Case cases[] = {
        {"box", Box(1, {0, 0, 0}, {1, 1, 1}), 0.5f},
        {"sphere", Sphere(1, {0, 0, 0}, 0.5f), 0.5f},
        {"capsule on its feet", capsule, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.AddCollider(Box(99, {0, -0.5f, 0}, {20, 1, 20}));
        BodyDesc bd;
        bd.pose.position = {0, 3, 0};
        // With rotation frozen the capsule cannot tip over, so the resting height depends on the
        // shape alone.
        bd.freezeRotationX = bd.freezeRotationY = bd.freezeRotationZ = true;
        BodyHandle body = w.AddBody(bd);
        ColliderDesc cd = c.collider;
        // The table's descriptions have no body yet, since a body handle exists only once its
        // world has been made.
        cd.body = body;
        w.AddCollider(cd);
        for (int i = 0; i < 150; ++i) w.Step(Dt);
        ExpectNear(w.GetPose(body).position, {0, c.restHeight, 0}, 0.03f);
        EXPECT_LT(glm::length(w.GetLinearVelocity(body)), 0.05f);
    }
}

// Bullet's contact pools are kept small (a level start clears them); a world with more
// touching pairs than they hold must still resolve every contact.
TEST_F(PhysicsBodies, MorePairsThanThePoolsHoldAllCollide) {
    PhysicsWorld w;
    w.AddCollider(Box(999, {0, -0.5f, 0}, {100, 1, 100}));
    std::vector<BodyHandle> bodies;
    for (int i = 0; i < 80; ++i) {
        BodyDesc bd;
        // Ten columns and eight rows, 3 apart, so the unit boxes touch the floor but not each
        // other. For example, i = 37 goes to x = 21, z = 9.
        bd.pose.position = {static_cast<float>(i % 10) * 3.0f, 1.0f,
                            static_cast<float>(i / 10) * 3.0f};
        bd.freezeRotationX = bd.freezeRotationY = bd.freezeRotationZ = true;
        BodyHandle body = w.AddBody(bd);
        ColliderDesc cd = Box(i + 1, {0, 0, 0}, {1, 1, 1});
        cd.body = body;
        w.AddCollider(cd);
        bodies.push_back(body);
    }
    for (int i = 0; i < 100; ++i) w.Step(Dt);
    // A box whose contact was dropped would sink through the floor and fail here; all 80 must rest
    // at half their height.
    for (BodyHandle body : bodies) EXPECT_NEAR(w.GetPose(body).position.y, 0.5f, 0.03f);
}

TEST_F(PhysicsBodies, CompoundCentreOfMassFollowsTheSolidColliders) {
    BodyHandle body = Body({1, 0, 0}, false, false);
    // The centre of mass is reported in world space: the body at (1, 0, 0) plus the local offset
    // (0, 2, 0) gives (1, 2, 0). No step is needed for it to be current.
    world.AddCollider(Sphere(1, {0, 2, 0}, 0.5f, body));
    ExpectNear(world.GetCenterOfMass(body), {1, 2, 0}, 1e-5f);
    // Two equal spheres: halfway; a trigger adds no mass.
    world.AddCollider(Sphere(2, {2, 2, 0}, 0.5f, body));
    // Counted as mass, this large and distant sphere would pull the centre far to the left.
    world.AddCollider(Trigger(Sphere(3, {-9, 0, 0}, 3.0f, body)));
    ExpectNear(world.GetCenterOfMass(body), {2, 2, 0}, 1e-5f);
    // The body frame itself does not move when its colliders change.
    ExpectNear(world.GetPose(body).position, {1, 0, 0}, 1e-5f);
}

TEST_F(PhysicsBodies, LayerMatrixBlocksContactsPerCollider) {
    world.AddCollider(Box(99, {0, -0.5f, 0}, {20, 1, 20}));  // layer 0
    // The block is set before the bodies exist and must apply to colliders added afterwards.
    world.SetLayerCollision(2, 0, false);

    BodyHandle ghost = Body({-5, 1, 0});
    world.AddCollider(OnLayer(Sphere(1, {0, 0, 0}, 0.5f), 2)).index;  // static, irrelevant
    world.AddCollider(OnLayer(Sphere(2, {0, 0, 0}, 0.5f, ghost), 2));

    // Child on layer 2 hangs 2 below the child on layer 1: only the upper one may land.
    BodyDesc bd;
    bd.pose.position = {5, 3, 0};
    bd.freezeRotationX = bd.freezeRotationY = bd.freezeRotationZ = true;
    BodyHandle compound = world.AddBody(bd);
    world.AddCollider(OnLayer(Sphere(3, {0, 0, 0}, 0.5f, compound), 1));
    world.AddCollider(OnLayer(Sphere(4, {0, -2, 0}, 0.5f, compound), 2));

    for (int i = 0; i < 150; ++i) world.Step(Dt);
    EXPECT_LT(world.GetPose(ghost).position.y, -5.0f);
    // The compound rests on its upper child at 0.5, with the lower child sunk through the floor.
    // Had the lower one landed, the body would have stopped at 2.5.
    EXPECT_NEAR(world.GetPose(compound).position.y, 0.5f, 0.03f);
}

TEST_F(PhysicsBodies, MovedKinematicPushesButTeleportedOneCarriesNoVelocity) {
    world.AddCollider(Box(99, {0, -0.5f, 0}, {40, 1, 40}));
    BodyHandle ball = Body({1.5f, 0.5f, 0});
    world.AddCollider(Sphere(1, {0, 0, 0}, 0.5f, ball));
    BodyHandle pusher = Body({0, 0.5f, 0}, true);
    world.AddCollider(Box(2, {0, 0, 0}, {1, 1, 1}, pusher));
    for (int i = 1; i <= 50; ++i) {
        // MoveBody sets a target for the coming step, and the velocity follows from the distance:
        // 0.04 in 0.02 s. It must be called before each step to keep the motion going.
        world.MoveBody(pusher, {{i * 0.04f, 0.5f, 0}});  // 2 m/s
        world.Step(Dt);
    }
    EXPECT_NEAR(world.GetLinearVelocity(pusher).x, 2.0f, 1e-3f);
    // The pusher ends at x = 2 with its face at 2.5, so a ball of radius 0.5 must be at about 3 or
    // further.
    EXPECT_GT(world.GetPose(ball).position.x, 2.9f) << "pushed ahead of the box";
    EXPECT_GT(world.GetLinearVelocity(ball).x, 1.5f);

    // A jump of 12 units in one step would mean 600 m/s if SetPose were treated as motion. The
    // velocity must be exactly zero instead.
    world.SetPose(pusher, {{-10, 0.5f, 0}});
    world.Step(Dt);
    EXPECT_EQ(world.GetLinearVelocity(pusher), Vector3(0.0f));
}

TEST_F(PhysicsBodies, SleepingBodyFallsWhenItsFloorGoes) {
    struct Case {
        const char* name;
        void (*takeAway)(PhysicsWorld&, ColliderHandle);
    };
    // Each entry takes the support away without touching the body itself, so it is the world that
    // must wake the sleeper.
    const Case cases[] = {
        {"disabled", [](PhysicsWorld& w, ColliderHandle f) { w.SetColliderEnabled(f, false); }},
        {"removed", [](PhysicsWorld& w, ColliderHandle f) { w.RemoveCollider(f); }},
        {"moved away",
         [](PhysicsWorld& w, ColliderHandle f) {
             w.SetColliderPose(f, {{0, -9, 0}});
         }},
        {"layer blocked",
         [](PhysicsWorld& w, ColliderHandle f) {
             // Both calls are needed: the first moves the floor to a layer of its own, the second
             // blocks that layer against the body's.
             w.SetColliderLayer(f, 7);
             w.SetLayerCollision(7, 0, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        ColliderHandle floor = w.AddCollider(Box(1, {0, -0.5f, 0}, {10, 1, 10}));
        BodyHandle body = w.AddBody(BodyDesc{.pose = {{0, 0.5f, 0}}});
        w.AddCollider(Box(2, {0, 0, 0}, {1, 1, 1}, body));
        for (int i = 0; i < 200; ++i) w.Step(Dt);
        // The body has to be asleep first, or falling afterwards would say nothing about waking.
        ASSERT_TRUE(w.IsSleeping(body));
        c.takeAway(w, floor);
        for (int i = 0; i < 25; ++i) w.Step(Dt);
        // Half a second after the change the body must have dropped by more than 1 from its
        // resting height of 0.5.
        EXPECT_LT(w.GetPose(body).position.y, -0.5f);
    }
}

// A character sets its velocity every step, zero while it stands: that holds it still without
// keeping it awake, so the resting body costs nothing; any other speed wakes it and moves it.
TEST_F(PhysicsBodies, ABodyHeldStillFallsAsleepAndASpeedWakesIt) {
    PhysicsWorld w;
    w.AddCollider(Box(1, {0, -0.5f, 0}, {10, 1, 10}));
    BodyHandle body = w.AddBody(BodyDesc{.pose = {{0, 0.5f, 0}}});
    w.AddCollider(Box(2, {0, 0, 0}, {1, 1, 1}, body));
    for (int i = 0; i < 200; ++i) {
        // Setting zero on each step must not reset the sleep timer, otherwise the body would still
        // be awake after 200 steps.
        w.SetLinearVelocity(body, Vector3(0.0f));
        w.Step(Dt);
    }
    ASSERT_TRUE(w.IsSleeping(body));
    for (int i = 0; i < 25; ++i) {
        // Set again on each step, so friction with the floor cannot slow the body down for long.
        // 25 steps of 0.02 s at 2 m/s make 1 m.
        w.SetLinearVelocity(body, Vector3(2, 0, 0));
        w.Step(Dt);
    }
    EXPECT_FALSE(w.IsSleeping(body));
    EXPECT_NEAR(w.GetPose(body).position.x, 25 * Dt * 2, 0.05f);
}

TEST_F(PhysicsBodies, ExplosionImpulse) {
    struct Case {
        const char* name;
        Vector3 position;
        float force, radius, upwards;
        Vector3 velocity;  // of a unit-mass sphere of radius 0.5 at the origin
    };
    const float h = std::sqrt(0.5f);
    // In the first row the sphere's surface is 1.5 from the blast, so the falloff is 1 - 1.5 / 5 =
    // 0.7 and the speed 7. The second row lowers the blast to y = -2 for the direction only: the
    // push tilts to 45 degrees, but its strength stays 7. A blast inside the body counts as
    // distance 0 and still pushes towards the centre of mass.
    const Case cases[] = {
        {"falloff by distance to the surface", {-2, 0, 0}, 10, 5, 0, {7, 0, 0}},
        {"upwards modifier lowers the centre", {-2, 0, 0}, 10, 5, 2, {7 * h, 7 * h, 0}},
        {"beyond radius", {-2, 0, 0}, 10, 1, 0, {0, 0, 0}},
        {"radius 0 has no falloff", {0, 0, 30}, 10, 0, 0, {0, 0, -10}},
        {"inside the body: full force", {0.1f, 0, 0}, 4, 2, 0, {-4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        BodyDesc bd;
        bd.useGravity = false;
        BodyHandle body = w.AddBody(bd);
        w.AddCollider(Sphere(1, {0, 0, 0}, 0.5f, body));
        w.AddExplosionForce(body, c.force, c.position, c.radius, c.upwards);
        // The velocity is read without a step, so the force must act at once, as an impulse
        // divided by the mass.
        ExpectNear(w.GetLinearVelocity(body), c.velocity, 1e-4f);
    }
}

TEST_F(PhysicsBodies, ExplosionDistanceIsToTheNearestColliderAndSkipsKinematics) {
    BodyDesc bd;
    bd.useGravity = false;
    // A mass other than 1 shows that the impulse is divided by it: 8 * 0.75 / 2 = 3.
    bd.mass = 2;
    bd.pose.rotation = AngleAxis(90, {0, 1, 0});
    BodyHandle body = world.AddBody(bd);
    // Local +X is world -Z after the turn: the box's near face is 1 from the blast.
    world.AddCollider(Box(1, {1.5f, 0, 0}, {1, 1, 1}, body));
    world.AddExplosionForce(body, 8, {0, 0, -0.0f}, 4);
    // Centre of mass at (0, 0, -1.5), face at z = -1; blast at the origin: d = 1.
    ExpectNear(world.GetLinearVelocity(body), {0, 0, -8 * 0.75f / 2}, 1e-4f);

    BodyHandle kinematic = KinematicSphere(2, {3, 0, 0}, 0.5f);
    // The blast is 0.5 from the sphere's surface and well within the radius, so only being
    // kinematic keeps the body in place.
    world.AddExplosionForce(kinematic, 8, {2, 0, 0}, 4);
    world.Step(Dt);
    ExpectNear(world.GetPose(kinematic).position, {3, 0, 0}, 1e-6f);
}

TEST_F(PhysicsBodies, StaleHandlesAreHarmless) {
    BodyHandle a = Body({0, 0, 0});
    BodyHandle b = Body({0, 2, 0});
    ColliderHandle ca = world.AddCollider(Sphere(1, {0, 0, 0}, 0.5f, a));
    // Both bodies take part in the joint, so removing either one must remove it too.
    BallJointDesc jd;
    jd.bodyA = a;
    jd.bodyB = b;
    JointHandle joint = world.AddBallJoint(jd);
    ASSERT_TRUE(world.IsValid(joint));

    world.RemoveBody(a);
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_FALSE(world.IsValid(ca)) << "colliders go with their body";
    EXPECT_FALSE(world.IsValid(joint)) << "joints go with either body";

    // A new body may reuse the slot; the old handle must not reach it.
    BodyHandle c = Body({5, 5, 5}, false, false);
    ASSERT_TRUE(world.IsValid(c));
    // Three kinds of dead handle: one whose body was removed, an empty one and one that was never
    // issued. Setters must do nothing with them, and getters must return zeros.
    for (BodyHandle stale : {a, BodyHandle{}, BodyHandle{1234, 1}}) {
        world.SetPose(stale, {{9, 9, 9}});
        world.SetLinearVelocity(stale, {1, 1, 1});
        world.AddExplosionForce(stale, 10, {0, 0, 0}, 0);
        world.SetKinematic(stale, true);
        world.RemoveBody(stale);
        EXPECT_EQ(world.GetPose(stale).position, Vector3(0.0f));
        EXPECT_EQ(world.GetMass(stale), 0.0f);
    }
    // An empty handle means static, but a stale one must be refused; otherwise a collider meant
    // for a dead body would be left standing in the world.
    EXPECT_FALSE(world.AddCollider(Sphere(5, {0, 0, 0}, 1, a)).IsSet()) << "no static fallback";
    world.RemoveCollider(ca);
    world.SetColliderEnabled(ca, true);
    world.SetColliderLayer(ca, 3);
    world.RemoveJoint(joint);
    // A removed collider reads as layer 0, and the attempt to set 3 just before has left no trace.
    EXPECT_EQ(world.GetColliderLayer(ca), 0);
    // Body c has no gravity and no step has run, so any change here would come from a stale handle
    // reaching it.
    ExpectNear(world.GetPose(c).position, {5, 5, 5}, 1e-6f);
    EXPECT_TRUE(world.IsValid(b));
    world.Step(Dt);
}

TEST_F(PhysicsBodies, InvalidInputIsRefusedWithAMessage) {
    const float nan = std::nanf("");
    BodyDesc massless;
    massless.mass = 0;
    BodyDesc lost;
    lost.pose.position = {nan, 0, 0};
    EXPECT_FALSE(world.AddBody(massless).IsSet());
    EXPECT_FALSE(world.AddBody(lost).IsSet());

    // Valid layers are 0 to 31, so 32 is the first one refused. A sphere needs a radius above 0
    // and a box may not have a negative side.
    ColliderDesc layer = Sphere(1, {0, 0, 0}, 1);
    layer.layer = 32;
    ColliderDesc flat = Sphere(1, {0, 0, 0}, 0);
    ColliderDesc inverted = Box(1, {0, 0, 0}, {1, -1, 1});
    for (const ColliderDesc& d : {layer, flat, inverted}) {
        EXPECT_FALSE(world.AddCollider(d).IsSet());
    }
    world.Step(0);
    // Each of the six refused calls logs exactly one error line, in call order. The count is
    // asserted first, because the checks below index into the list.
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_NE(errors[0].find("mass"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("position"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("layer 32"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("radius"), std::string::npos) << errors[3];
    EXPECT_NE(errors[4].find("box size"), std::string::npos) << errors[4];
    EXPECT_NE(errors[5].find("time step"), std::string::npos) << errors[5];
}

TEST_F(PhysicsBodies, JointsHoldTheirAnchors) {
    // A pendulum on a ball joint to the world, and a door on a hinge about +Y.
    BodyHandle bob = Body({0.5f, 5, 0});
    world.AddCollider(Sphere(1, {0, 0, 0}, 0.2f, bob));
    // With bodyB left unset, anchorB is a point in the world. The bob's anchor lies 0.5 to its
    // left, so both anchors meet at (0, 5, 0) from the start and the joint has nothing to correct.
    BallJointDesc ball;
    ball.bodyA = bob;
    ball.anchorA = {-0.5f, 0, 0};
    ball.anchorB = {0, 5, 0};
    ASSERT_TRUE(world.AddBallJoint(ball).IsSet());

    BodyHandle frame = Body({10, 0, 0}, true);
    BodyHandle door = Body({11, 0, 0}, false, false);
    world.AddCollider(Box(2, {0, 0, 0}, {2, 2, 0.1f}, door));
    HingeJointDesc hinge;
    // The door's left edge, 1 from its centre, is pinned to the frame at x = 10. The frame is
    // kinematic, so only the door can give way.
    hinge.bodyA = door;
    hinge.bodyB = frame;
    hinge.anchorA = {-1, 0, 0};
    hinge.anchorB = {0, 0, 0};
    hinge.axisA = {0, 1, 0};
    ASSERT_TRUE(world.AddHingeJoint(hinge).IsSet());
    // Pushes the door across its face, which the hinge turns into a swing about +Y.
    world.AddImpulse(door, {0, 0, 1});

    float lowest = 5;
    for (int i = 0; i < 100; ++i) {
        world.Step(Dt);
        const Vector3 p = world.GetPose(bob).position;
        // Checked after each step, not just at the end, so a joint that stretches for a moment is
        // caught as well.
        EXPECT_NEAR(glm::length(p - Vector3(0, 5, 0)), 0.5f, 0.03f) << "step " << i;
        lowest = std::min(lowest, p.y);
    }
    EXPECT_NEAR(lowest, 4.5f, 0.03f) << "the pendulum swung through the bottom";
    const PhysicsPose doorPose = world.GetPose(door);
    // Carries the door's local anchor into world space; it must still lie on the frame's anchor
    // after the swing.
    const Vector3 hingePoint = doorPose.position + doorPose.rotation * Vector3(-1, 0, 0);
    ExpectNear(hingePoint, {10, 0, 0}, 0.02f);
    ExpectNear(doorPose.rotation * Vector3(0, 1, 0), {0, 1, 0}, 0.01f);
    EXPECT_GT(AngleBetween(doorPose.rotation, Quaternion(1, 0, 0, 0)), 10.0f) << "it swung";
}

// Builds a busy little scene: stacks, a ragdoll-like chain, triggers and a moving kinematic.
void BuildScene(PhysicsWorld& w, std::vector<BodyHandle>& bodies) {
    w.AddCollider(Box(1, {0, -0.5f, 0}, {30, 1, 30}));
    w.AddCollider(Trigger(Box(2, {0, 1, 0}, {4, 2, 4})));
    for (int i = 0; i < 12; ++i) {
        BodyDesc bd;
        // Spreads the bodies in a small area while each starts 1.1 above the one before. For i = 5
        // the position is about (-0.65, 6.5, 0.65).
        bd.pose.position = {std::fmod(i * 1.37f, 3.0f) - 1.5f, 1.0f + i * 1.1f,
                            std::fmod(i * 0.73f, 2.0f) - 1.0f};
        bd.pose.rotation = AngleAxis(i * 17.0f, Normalized({1, 2, 3}));
        BodyHandle body = w.AddBody(bd);
        // Shapes take turns by i % 3: box, sphere, then a capsule that is filled in below.
        ColliderDesc cd = i % 3 == 0   ? Box(10 + i, {0, 0, 0}, {0.6f, 0.4f, 0.8f})
                          : i % 3 == 1 ? Sphere(10 + i, {0, 0, 0}, 0.35f)
                                       : ColliderDesc{};
        if (i % 3 == 2) {
            cd.shape = ColliderDesc::Shape::Capsule;
            cd.radius = 0.2f;
            cd.height = 1.0f;
            cd.axis = ColliderDesc::Axis::X;
            cd.userId = 10 + i;
        }
        cd.body = body;
        w.AddCollider(cd);
        // Skipping multiples of 4 splits the twelve bodies into three chains of four: 0 to 3, 4 to
        // 7 and 8 to 11.
        if (i > 0 && i % 4 != 0) {
            BallJointDesc jd;
            jd.bodyA = body;
            // The body is appended only further down, so back() is still the previous one, never
            // the body itself.
            jd.bodyB = bodies.back();
            jd.anchorA = {0, -0.55f, 0};
            jd.anchorB = {0, 0.55f, 0};
            jd.swingLimit = 60;
            jd.twistLimit = 30;
            w.AddBallJoint(jd);
        }
        bodies.push_back(body);
    }
    BodyHandle pusher = w.AddBody(BodyDesc{.pose = {{-6, 0.5f, 0}}, .isKinematic = true});
    w.AddCollider(Box(40, {0, 0, 0}, {1, 1, 3}, pusher));
    bodies.push_back(pusher);
}

// Runs the scene for 300 steps and returns one number that depends on each pose of each body along
// the way. The events are appended to the given vector, which must not be null.
std::uint64_t HashRun(std::vector<TriggerEvent>* allEvents) {
    PhysicsWorld w;
    std::vector<BodyHandle> bodies;
    BuildScene(w, bodies);
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Xor and multiply byte by byte, so the order of the bytes matters too. Unsigned overflow
        // wraps around by definition. Raw bytes are used, so a difference in the last bit of a
        // float changes the result.
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    for (int step = 0; step < 300; ++step) {
        // The kinematic box crosses the scene from x = -6 to about 5.96, pushing into whatever
        // lies in its way.
        w.MoveBody(bodies.back(), {{-6 + step * 0.04f, 0.5f, 0}});
        w.Step(Dt);
        for (BodyHandle b : bodies) {
            const PhysicsPose p = w.GetPose(b);
            mix(&p.position, sizeof p.position);
            mix(&p.rotation, sizeof p.rotation);
        }
        // The two iterators come from separate calls, which is valid only while both refer to the
        // same stored vector.
        allEvents->insert(allEvents->end(), w.GetTriggerEvents().begin(),
                          w.GetTriggerEvents().end());
    }
    return hash;
}

// Two worlds are built and run one after the other in the same process, and both poses and events
// must match exactly.
TEST(PhysicsDeterminism, IdenticalWorldsGiveBitIdenticalRuns) {
    std::vector<TriggerEvent> eventsA, eventsB;
    const std::uint64_t a = HashRun(&eventsA);
    const std::uint64_t b = HashRun(&eventsB);
    EXPECT_EQ(a, b);
    EXPECT_EQ(eventsA, eventsB);
    // Two empty lists would be equal as well, so this makes sure that the comparison covered
    // something.
    EXPECT_FALSE(eventsA.empty());
}

}  // namespace
}  // namespace nw::test
