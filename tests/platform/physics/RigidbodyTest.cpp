/*
 * Runs rigid bodies through a real engine loop and checks where they end up. Each test builds
 * entities with colliders and bodies, advances the engine by frames or seconds, and then compares
 * the entity's transform, the body's own state or a ray cast with values worked out from sizes and
 * speeds. Settings are made before the engine runs, because bodies and joints take effect as
 * frames pass. Tolerances allow for solver contact error, while exact comparisons mark values the
 * simulation must not touch.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsEngineFixture.h"

namespace nw::test {
namespace {

// Sets its body's velocity in every physics step, as the player does.
class VelocityDriver : public Component {
public:
    Ref<Rigidbody> body;
    Vector3 velocity{0.0f};
    // Counts the physics steps really taken, so a test can work out the expected distance without
    // assuming how frames and steps line up.
    int steps = 0;
    // Dereferences body without a check, so body must be set before the engine first runs a step.
    void FixedUpdate() override {
        body->SetVelocity(velocity);
        ++steps;
    }
};

using RigidbodyTest = PhysicsEngineTest;

// Has no Rigidbody, which is what makes the collider static. The position is the box's centre: a
// floor of height 1 at y = -0.5 has its top at y = 0.
Entity& StaticBox(const std::string& name, const Vector3& position, const Vector3& size) {
    Entity& e = Entity::Create(name);
    e.GetTransform().SetPosition(position);
    e.AddComponent<BoxCollider>()->SetSize(size);
    return e;
}

TEST_F(RigidbodyTest, DynamicBodiesFallOntoAStaticFloorAndTheirTransformsFollow) {
    StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Entity& small = Make("Small", {0, 3, 0});
    small.AddComponent<BoxCollider>();
    Rigidbody* smallBody = small.AddComponent<Rigidbody>();
    // Scale 2 doubles the box, so it rests twice as high.
    Entity& big = Make("Big", {5, 3, 0});
    // The big box is 2 wide at x = 5 and the small one 1 wide at x = 0, so they land without
    // touching each other.
    big.GetTransform().SetLocalScale({2, 2, 2});
    big.AddComponent<BoxCollider>();
    big.AddComponent<Rigidbody>();

    engine.RunSeconds(0.3f);
    // Checked in mid-fall, well before the box reaches its resting height of 0.5, to show that
    // gravity acts and that the transform is written during the motion.
    EXPECT_LT(small.GetTransform().GetPosition().y, 2.8f);
    EXPECT_LT(smallBody->GetVelocity().y, -1.0f);
    EXPECT_EQ(small.GetTransform().GetPosition(), smallBody->GetPosition());

    engine.RunSeconds(2.5f);
    EXPECT_NEAR(small.GetTransform().GetPosition().y, 0.5f, 0.03f);
    EXPECT_NEAR(big.GetTransform().GetPosition().y, 1.0f, 0.03f);
    EXPECT_NEAR(glm::length(smallBody->GetVelocity()), 0.0f, 0.05f);

    // Without its Rigidbody the collider stays behind as a static one.
    smallBody->SetEnabled(false);
    small.GetTransform().SetPosition({0, 4, 0});
    engine.RunSeconds(0.5f);
    // Exact equality holds because no body writes this transform any more; a box that still fell
    // would be far below 4 after half a second.
    EXPECT_EQ(small.GetTransform().GetPosition().y, 4.0f);
    RaycastHit hit;
    // The ray also points at the floor, but the box hangs at y = 4 and is met first. The null
    // rigidbody shows that the collider no longer belongs to a body.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.entity, &small);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(RigidbodyTest, VelocitySetEachStepMovesTheBodyAtThatSpeedUntilAWallStopsIt) {
    RegisterType<VelocityDriver, Component>("VelocityDriver");
    StaticBox("Wall", {4, 0, 0}, {1, 4, 4});
    Entity& player = Make("Player", {0, 0, 0}, 8);
    player.AddComponent<CapsuleCollider>()->SetRadius(0.5f);
    Rigidbody* body = player.AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // With rotation frozen on all axes the capsule stays upright, so its reach towards the wall
    // stays equal to its radius.
    body->SetFreezeRotation(true, true, true);
    auto* driver = player.AddComponent<VelocityDriver>();
    driver->body = body;
    driver->velocity = {2, 0, 0};

    engine.RunSeconds(0.5f);
    ASSERT_GT(driver->steps, 20);
    // Distance is speed times step length times steps: 25 steps give 2 * 0.02 * 25 = 1.0.
    EXPECT_NEAR(player.GetTransform().GetPosition().x, 2.0f * 0.02f * driver->steps, 1e-3f);

    // The wall's face is at x = 3.5 and the capsule's radius 0.5.
    engine.RunSeconds(3.0f);
    // Unhindered, the player would be near x = 7 by now. Stopped by the wall its centre stands
    // near 3.5 - 0.5 = 3.0, although the driver keeps setting the velocity into the wall.
    const Vector3 p = player.GetTransform().GetPosition();
    EXPECT_LT(p.x, 3.02f);
    EXPECT_GT(p.x, 2.9f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicMovePositionGlidesInTheNextStepAndPushesDynamicBodies) {
    Entity& pusher = Make("Pusher", {0, 0, 0});
    pusher.AddComponent<BoxCollider>();
    Rigidbody* kinematic = pusher.AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    Entity& crate = Make("Crate", {1.5f, 0, 0});
    crate.AddComponent<BoxCollider>();
    Rigidbody* dynamic = crate.AddComponent<Rigidbody>();
    dynamic->SetUseGravity(false);

    engine.RunFrames(2);
    for (int i = 1; i <= 25; ++i) {
        // Targets are absolute, not increments. Each lies 0.04 further on and gets one 0.02 s
        // step, a speed of 2 units per second that ends at 0.04 * 25 = 1.0.
        kinematic->MovePosition({0.04f * i, 0, 0});
        engine.RunSeconds(0.02f);
    }
    EXPECT_NEAR(pusher.GetTransform().GetPosition().x, 1.0f, 1e-4f);
    // The crate was hit and moves away faster than it was pushed into.
    EXPECT_GT(crate.GetTransform().GetPosition().x, 2.0f);
    EXPECT_GT(dynamic->GetVelocity().x, 0.5f);
}

TEST_F(RigidbodyTest, MovePositionAndRotationLandsWhereTheTwoSeparateMovesLand) {
    // Kinematic and dynamic bodies; a zero rotation is refused and the position still moves.
    const Quaternion turn = glm::angleAxis(0.7f, Vector3(0, 1, 0));
    // Four rounds: each kind of body with a real turn and with the zero quaternion. The two boxes
    // stand 10 apart in z, so neither disturbs the other.
    for (const bool kinematic : {true, false}) {
        for (const Quaternion rotation : {turn, Quaternion(0, 0, 0, 0)}) {
            Entity& apart = Make("Apart", {0, 0, 0});
            Entity& together = Make("Together", {0, 0, 10});
            Rigidbody* bodies[2];
            for (Entity* e : {&apart, &together}) {
                e->AddComponent<BoxCollider>();
                Rigidbody* body = e->AddComponent<Rigidbody>();
                body->SetIsKinematic(kinematic);
                body->SetUseGravity(false);
                // The comparison serves as the index: false puts the body of "Apart" in slot 0,
                // true puts that of "Together" in slot 1.
                bodies[e == &together] = body;
            }
            engine.RunFrames(2);
            bodies[0]->MovePosition({1, 0, 0});
            bodies[0]->MoveRotation(rotation);
            bodies[1]->MovePositionAndRotation({1, 0, 10}, rotation);
            engine.RunSeconds(0.02f);
            const Transform& a = apart.GetTransform();
            const Transform& b = together.GetTransform();
            EXPECT_LT(glm::length(a.GetPosition() + Vector3(0, 0, 10) - b.GetPosition()), 1e-5f)
                << kinematic;
            // A quaternion and its negative are the same rotation, hence the absolute value of the
            // dot product; 1 means equal.
            EXPECT_GT(std::abs(glm::dot(a.GetRotation(), b.GetRotation())), 1.0f - 1e-6f)
                << kinematic;
            EXPECT_NEAR(b.GetPosition().x, 1.0f, 1e-5f) << kinematic;
            if (rotation == turn) {
                EXPECT_GT(std::abs(glm::dot(b.GetRotation(), turn)), 1.0f - 1e-6f) << kinematic;
            }
            Destroy(&apart);
            Destroy(&together);
            // Gives the destroyed pair a frame to go before the next round builds new boxes in the
            // same places.
            engine.RunFrames(1);
        }
    }
}

TEST_F(RigidbodyTest, ExplosionThrowsAJointedRagdollAwayFromTheBlast) {
    const int ragdollLayer = 14;
    // Hips -> Spine -> Head, nested as ragdoll bones are, so that parents are written first.
    Entity& hips = Make("Hips", {0, 1, 0}, ragdollLayer);
    Entity& spine = Make("Spine", {0, 1.5f, 0}, ragdollLayer, &hips);
    Entity& head = Make("Head", {0, 1.9f, 0}, ragdollLayer, &spine);
    // Children's bodies come first, so only sorting writes the parents first.
    for (Entity* bone : {&head, &spine, &hips}) {
        // Cubes of 0.3 leave gaps of 0.2 and 0.1 between bones that are 0.5 and 0.4 apart, so no
        // contact pushes them before the blast.
        bone->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        bone->AddComponent<Rigidbody>()->SetUseGravity(false);
    }
    std::vector<Rigidbody*> bones{hips.GetComponent<Rigidbody>(), spine.GetComponent<Rigidbody>(),
                                  head.GetComponent<Rigidbody>()};
    // Starts at 1 because the hips are the root and have no joint. The list runs from parent to
    // child, so bones[i - 1] is the bone to hang from.
    for (int i = 1; i < 3; ++i) {
        auto* joint = bones[i]->GetEntity().AddComponent<CharacterJoint>();
        joint->SetConnectedBody(bones[i - 1]);
        // Puts the pivot below the bone's centre, between it and its parent: for the spine at 1.5
        // - 0.25 = 1.25, halfway to the hips at 1.0.
        joint->SetAnchor({0, -0.25f, 0});
        joint->SetAxis({0, 1, 0});
        joint->SetSwingLimit(60);
        joint->SetTwistLimit(30);
    }
    Entity& bystander = Make("Bystander", {30, 1, 0});
    bystander.AddComponent<SphereCollider>();
    Rigidbody* far = bystander.AddComponent<Rigidbody>();
    far->SetUseGravity(false);

    engine.RunFrames(2);
    ASSERT_TRUE(spine.GetComponent<CharacterJoint>()->IsJoined());
    const Vector3 blast(-1.0f, 1.4f, 0);
    // The bones lie about 1.0 to 1.1 from the blast, inside its radius of 5, and to its right, so
    // the push is towards positive x.
    for (Rigidbody* body : bones) body->AddExplosionForce(3, blast, 5, 0, ForceMode::Impulse);
    far->AddExplosionForce(3, blast, 5, 0, ForceMode::Impulse);
    engine.RunSeconds(0.5f);

    for (Rigidbody* body : bones) {
        SCOPED_TRACE(body->GetEntity().GetName());
        EXPECT_GT(body->GetPosition().x, 0.3f);
        // The entity shows where the body is, through its moved parents.
        EXPECT_NEAR(
            glm::length(body->GetEntity().GetTransform().GetPosition() - body->GetPosition()), 0.0f,
            1e-3f);
    }
    // The joints keep the bones together.
    EXPECT_NEAR(glm::length(bones[1]->GetPosition() - bones[0]->GetPosition()), 0.5f, 0.1f);
    EXPECT_NEAR(glm::length(bones[2]->GetPosition() - bones[1]->GetPosition()), 0.4f, 0.1f);
    // The bystander is 31 units from the blast, beyond the radius, and has no gravity, so it must
    // not have moved at all.
    EXPECT_EQ(far->GetPosition(), Vector3(30, 1, 0));
    EXPECT_EQ(far->GetVelocity(), Vector3(0.0f));
}

TEST_F(RigidbodyTest, BadShapeAndMassFromLevelDataAreReportedByEntityAndLeftOut) {
    // Must exist before the scene loads so that it sees messages from loading as well as from the
    // steps.
    LogCapture log;
    engine.LoadScene(R"({"entities": [
      {"name": "Ball", "position": [0, 5, 0], "components": [
        {"type": "Rigidbody", "mass": 0, "useGravity": false},
        {"type": "SphereCollider", "radius": -1}]}
    ]})");
    engine.RunSeconds(0.1f);
    EXPECT_TRUE(log.Contains("SphereCollider on \"Ball\": radius must be finite and > 0 (got -1)"));
    EXPECT_TRUE(log.Contains("Rigidbody on \"Ball\": mass must be finite and > 0 (got 0)"));
    // Several steps have run by now, so a count of two also shows that the bad values are not
    // reported again in each step.
    EXPECT_EQ(log.GetLines().size(), 2u);
    Entity* ball = engine.Get().GetActiveScene().FindRoot("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->GetComponent<SphereCollider>()->IsInWorld());
    // The refused mass of 0 leaves the body with a mass of 1, while the refused radius keeps the
    // collider out of the world altogether.
    EXPECT_EQ(ball->GetComponent<Rigidbody>()->GetMass(), 1.0f);

    // A valid radius brings it in.
    ball->GetComponent<SphereCollider>()->SetRadius(0.5f);
    EXPECT_TRUE(ball->GetComponent<SphereCollider>()->IsInWorld());
    // No frame runs between setting the radius and this ray, so the collider must enter the world
    // within the setter. The ball is the only entity loaded, so the hit can only be the ball.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace nw::test
