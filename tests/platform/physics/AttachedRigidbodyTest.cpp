// A collider's attached Rigidbody follows every change of the bodies and of the hierarchy above
// it, although the answer is remembered between calls.

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsEngineFixture.h"

namespace nw::test {
namespace {

class AttachedRigidbodyTest : public PhysicsEngineTest {};

std::string BodyOf(const Collider& collider) {
    const Rigidbody* body = collider.GetAttachedRigidbody();
    return body ? body->GetEntity().GetName() : "none";
}

TEST_F(AttachedRigidbodyTest, FollowsBodiesAndParentsAsTheyChange) {
    Entity& car = Make("car", {0, 0, 0});
    Rigidbody* carBody = car.AddComponent<Rigidbody>();
    Entity& door = Make("door", {1, 0, 0}, 0, &car);
    const Collider& collider = *door.AddComponent<BoxCollider>();
    EXPECT_EQ(BodyOf(collider), "car");
    EXPECT_EQ(BodyOf(collider), "car");

    // A nearer body wins; disabled it gives way again.
    Rigidbody* doorBody = door.AddComponent<Rigidbody>();
    EXPECT_EQ(BodyOf(collider), "door");
    doorBody->SetEnabled(false);
    EXPECT_EQ(BodyOf(collider), "car");

    // Reparenting: to the root, then under another body.
    door.GetTransform().SetParent(nullptr);
    EXPECT_EQ(BodyOf(collider), "none");
    Entity& truck = Make("truck", {5, 0, 0});
    truck.AddComponent<Rigidbody>();
    door.GetTransform().SetParent(&truck.GetTransform());
    EXPECT_EQ(BodyOf(collider), "truck");

    // A bodiless chain that gains a parent with a body above its old root.
    Entity& hinge = Make("hinge", {0, 0, 0});
    door.GetTransform().SetParent(&hinge.GetTransform());
    EXPECT_EQ(BodyOf(collider), "none");
    hinge.GetTransform().SetParent(&car.GetTransform());
    EXPECT_EQ(BodyOf(collider), "car");

    // A body being destroyed no longer counts, even before it is gone.
    Destroy(carBody);
    EXPECT_EQ(BodyOf(collider), "none");
    engine.RunFrames(1);
    EXPECT_EQ(BodyOf(collider), "none");

    // Enabled again, the nearest body counts again.
    doorBody->SetEnabled(true);
    EXPECT_EQ(BodyOf(collider), "door");
}

}  // namespace
}  // namespace nw::test
