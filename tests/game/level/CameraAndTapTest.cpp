#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/level/LevelFixture.h"

namespace nw::test {
namespace {

// The level's camera rig (following the player) and its main camera.
class CameraFollowTest : public LevelFixture {
protected:
    CameraFollowTest() {
        StartLevel();
        rig = CameraFollow::Instance.Get();
        camera = Camera::GetMain();
    }
    CameraFollow* rig = nullptr;
    Camera* camera = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraFollowTest, TheCameraStartsAtTheNormalDistanceLookingDown) {
    ASSERT_NE(rig, nullptr);
    ASSERT_EQ(rig->mainCamera.Get(), camera);
    EXPECT_NEAR(rig->GetDistance(), 22, 1e-4f);
    const Vector3 forward = camera->GetTransform().GetForward();
    EXPECT_NEAR(forward.y, -std::sin(glm::radians(50.0f)), 1e-4f);
    // Backed off along its line of sight: the rig lies straight ahead of the camera.
    const Vector3 toRig = rig->GetTransform().GetPosition() - camera->GetTransform().GetPosition();
    ExpectNear(glm::normalize(toRig), forward);
}

TEST_F(CameraFollowTest, TheRigFollowsHorizontallyAndKeepsItsHeight) {
    struct Case {
        float speed;
        float fraction;
    };
    Entity& target = Entity::Create("Target");
    rig->ChangeTarget(&target);
    for (const Case& c : {Case{5, 0.1f}, Case{100, 1}, Case{-5, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.speed);
        rig->GetTransform().SetPosition({1, 2, 3});
        target.GetTransform().SetPosition({11, 9, -7});
        rig->followLerpSpeed = c.speed;
        rig->FixedUpdate();
        ExpectNear(rig->GetTransform().GetPosition(),
                   Vector3(1 + 10 * c.fraction, 2, 3 - 10 * c.fraction));
    }
    // Over many physics steps with the target rising and falling, the height never changes.
    rig->followLerpSpeed = 5;
    for (int i = 0; i < 60; ++i) {
        target.GetTransform().SetPosition({11, (i % 2 ? 30.0f : -30.0f), -7});
        engine.RunFrames(1);
        EXPECT_EQ(rig->GetTransform().GetPosition().y, 2);
    }
    EXPECT_NEAR(rig->GetTransform().GetPosition().x, 11, 1.5f);
}

TEST_F(CameraFollowTest, ResettingTheDistanceEasesBackAndZeroResetsAtOnce) {
    const Quaternion rotation = camera->GetTransform().GetRotation();
    rig->ChangeDistance(5);
    EXPECT_NEAR(rig->GetDistance(), 5, 1e-4f);
    EXPECT_EQ(camera->GetTransform().GetRotation(), rotation);
    rig->ResetDistance(0);
    EXPECT_NEAR(rig->GetDistance(), 22, 1e-4f);

    rig->ChangeDistance(5);
    rig->ResetDistance(0.5f);
    engine.RunSeconds(0.25f);
    // Ease-out: past the linear half-way point at half time.
    EXPECT_GT(rig->GetDistance(), 13.5f + 2);
    EXPECT_LT(rig->GetDistance(), 22);
    engine.RunSeconds(0.3f);
    EXPECT_NEAR(rig->GetDistance(), 22, 1e-3f);
    EXPECT_EQ(camera->GetTransform().GetRotation(), rotation);
}

TEST_F(CameraFollowTest, FramingTheWayAheadPutsTheTargetLowAndTheLaneAcrossTheScreen) {
    // The shipped rig's framing, on portrait screens of two shapes and on a landscape one
    // (framed as the portrait view it shows pillar-boxed).
    struct Case {
        int width, height;
        float lane, share;
    };
    for (const Case& c :
         {Case{1080, 1920, 11, 0.3f}, Case{1080, 2400, 8, 0.25f}, Case{1920, 1080, 11, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::SetSize(c.width, c.height);
        rig->laneWidth = c.lane;
        rig->targetScreenHeight = c.share;
        rig->normalDistance = rig->GetLaneDistance(Camera::GetScreenAspect());
        rig->ChangeDistance(rig->normalDistance);
        const Vector3 target(2, 0, 5);
        rig->GetTransform().SetPosition(rig->GetFollowPoint(target));
        rig->ChangeDistance(rig->normalDistance);
        const Vector2 screen(c.width, c.height);
        const Vector3 t = camera->WorldToScreenPoint(target, screen);
        EXPECT_NEAR(t.x, c.width * 0.5f, 0.5f);
        EXPECT_NEAR(t.y, c.height * c.share, 0.5f);
        // The lane's edges at the target's depth touch the sides of the portrait view.
        const float portraitWidth = std::min<float>(c.width, c.height * 9.0f / 16.0f);
        const Vector3 left = camera->WorldToScreenPoint(target - Vector3(c.lane * 0.5f, 0, 0),
                                                        Vector2(portraitWidth, c.height));
        const Vector3 right = camera->WorldToScreenPoint(target + Vector3(c.lane * 0.5f, 0, 0),
                                                         Vector2(portraitWidth, c.height));
        EXPECT_NEAR(left.x, 0, 0.5f);
        EXPECT_NEAR(right.x, portraitWidth, 0.5f);
    }
}

TEST_F(CameraFollowTest, GivenTheFloorTheLaneStaysOverItInsteadOfTheVoidBesideIt) {
    struct Case {
        float floorX, floorWidth, targetX, rigX;
    };
    Entity& floor = Entity::Create("Floor");
    floor.AddComponent<MeshFilter>()->SetPrimitive(PrimitiveMesh::Cube);
    floor.AddComponent<MeshRenderer>();
    rig->laneWidth = 11;
    rig->area = &floor;
    Entity& target = Entity::Create("Target");
    rig->ChangeTarget(&target);
    rig->followLerpSpeed = 1000;  // the rig reaches its follow point in one step
    // Lane 11: the rig keeps 5.5 units of floor each side where it can, and the target
    // within 3.3 units of the middle.
    for (const Case& c : {Case{0, 12, 1, 0.5f}, Case{0, 12, -1, -0.5f}, Case{0, 12, 0.3f, 0.3f},
                          Case{0, 12, 5, 1.7f}, Case{0, 6, 2.5f, 0}, Case{0, 6, -3.5f, -0.2f},
                          Case{10, 26, -1, 2.3f}, Case{10, 26, 20, 17.5f}, Case{10, 26, 12, 12}}) {
        SCOPED_TRACE(testing::Message() << c.floorWidth << " at " << c.floorX << ", " << c.targetX);
        floor.GetTransform().SetPosition({c.floorX, -0.1f, 10});
        floor.GetTransform().SetLocalScale({c.floorWidth, 0.2f, 40});
        EXPECT_NEAR(rig->ClampToArea(c.targetX, c.targetX), c.rigX, 1e-4f);
        target.GetTransform().SetPosition({c.targetX, 0, 5});
        rig->FixedUpdate();
        EXPECT_NEAR(rig->GetTransform().GetPosition().x, c.rigX, 1e-4f);
    }
    // Without an area, or without a lane width, x is free.
    rig->area = nullptr;
    EXPECT_EQ(rig->ClampToArea(30, 30), 30);
    rig->area = &floor;
    rig->laneWidth = 0;
    EXPECT_EQ(rig->ClampToArea(30, 30), 30);
}

using InputManagerTest = LevelFixture;

TEST_F(InputManagerTest, EveryPressReportsWhatItsRayHitOrNothing) {
    StartLevel();
    InputManager* input = InputManager::Instance.Get();
    ASSERT_NE(input, nullptr);
    std::vector<std::string> hits;
    input->OnMouseDown.AddListener(
        [&](Entity* e) { hits.push_back(e ? e->GetName() : std::string("none")); });
    auto tap = [&](Vector2 p) {
        Press(p);
        Release(p);
    };
    const Vector3 crate = Camera::GetMain()->WorldToScreenPoint(Vector3(4, 1, 3));
    tap({crate.x, crate.y});
    // The floor (layer 0) under the top of the screen, with and without its layer.
    input->clickableLayers = 1u << 10;
    tap({540, 1900});
    input->clickableLayers = 1u | (1u << 10);
    tap({540, 1900});
    EXPECT_EQ(hits, (std::vector<std::string>{"Crate", "none", "Floor"}));

    // Raised so that the floor under the screen's centre is about 87 and then 126 units away:
    // only the nearer one is within the ray's 100 units.
    CameraFollow& rig = *CameraFollow::Instance;
    rig.targetToFollow = nullptr;
    hits.clear();
    for (float height : {50.0f, 80.0f}) {
        rig.GetTransform().SetPosition({0, height, 0});
        tap({540, 960});
    }
    EXPECT_EQ(hits, (std::vector<std::string>{"Floor", "none"}));
}

TEST_F(InputManagerTest, ASecondManagerRemovesItself) {
    StartLevel();
    InputManager* first = InputManager::Instance.Get();
    Entity& extra = Entity::Create("Extra Input");
    extra.AddComponent<InputManager>();
    EXPECT_EQ(InputManager::Instance.Get(), first);
    engine.RunFrames(1);
    EXPECT_EQ(GetScene().FindRoot("Extra Input"), nullptr);
    EXPECT_EQ(InputManager::Instance.Get(), first);
}

}  // namespace
}  // namespace nw::test
