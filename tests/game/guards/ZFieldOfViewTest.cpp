#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/guards/GameGuardsTypes.h"
#include "game/guards/ZFieldOfView.h"
#include "kit/utilities/FieldOfViewSweep.h"
#include "kit/utilities/KitUtilitiesTypes.h"
#include "kit/utilities/KitZFieldOfView.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

constexpr int Seen = 8;
constexpr int Wall = 10;
constexpr float Tolerance = 1e-3f;

// Yaw (degrees clockwise from +Z) and length of a vertex of the cone mesh in the eye's space.
float YawOf(const Vector3& v) {
    return std::atan2(v.x, v.z) / FieldOfViewSweep::DegToRad;
}
float LengthOf(const Vector3& v) {
    return glm::length(Vector3(v.x, 0, v.z));
}

// An eye at the origin looking along +Z (fov 90, 20 steps, 10 units) that sees layer 8 and is
// stopped by layer 10, with its sight events journalled; static boxes placed by the test.
class ZFieldOfViewTest : public ::testing::Test {
protected:
    ZFieldOfViewTest() {
        RegisterGameGuardsTypes();
        InstallPhysics(engine.Get());
    }

    ZFieldOfView& MakeEye(bool withFilter = true) {
        Entity& e = Entity::Create("Eye");
        e.GetTransform().SetPosition({0, 1, 0});
        if (withFilter) e.AddComponent<MeshFilter>();
        auto* eye = e.AddComponent<ZFieldOfView>();
        eye->blocksVision = 1u << Wall;
        eye->detectables = 1u << Seen;
        eye->OnSightEnter.AddListener(
            [this](Entity* x) { journal.push_back("Enter " + x->GetName()); });
        eye->OnSightExit.AddListener(
            [this](Entity* x) { journal.push_back("Exit " + x->GetName()); });
        return *eye;
    }
    static Entity& MakeBox(const std::string& name, int layer, const Vector3& position,
                           const Vector3& size) {
        Entity& e = Entity::Create(name);
        e.SetLayer(layer);
        e.GetTransform().SetPosition(position);
        e.AddComponent<BoxCollider>()->SetSize(size);
        return e;
    }
    // The drawn vertex of the middle ray (ray 10 of 20).
    static Vector3 Middle(const ZFieldOfView& eye) { return eye.GetFovMesh()->GetVertices()[11]; }

    LogCapture log;
    TestEngine engine;
    std::vector<std::string> journal;
};

TEST_F(ZFieldOfViewTest, DefaultConeIsAFanOf21RaysFourAndAHalfDegreesApart) {
    ZFieldOfView& eye = MakeEye();
    engine.RunFrames(1);

    EXPECT_FLOAT_EQ(eye.GetAngleStep(), 4.5f);
    EXPECT_EQ(eye.GetAllDetectableLayers(), (1u << Seen) | (1u << Wall));
    Mesh* mesh = eye.GetFovMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(eye.GetEntity().GetComponent<MeshFilter>()->GetSharedMesh(), mesh);
    const auto& v = mesh->GetVertices();
    ASSERT_EQ(v.size(), 22u);
    EXPECT_EQ(v[0], Vector3(0));
    for (int k = 1; k <= 21; ++k) {
        EXPECT_NEAR(YawOf(v[k]), -45.0f + 4.5f * static_cast<float>(k - 1), Tolerance) << k;
        EXPECT_NEAR(LengthOf(v[k]), 10.0f, Tolerance) << k;
        EXPECT_NEAR(v[k].y, 0.0f, Tolerance) << k;
    }
    ASSERT_EQ(mesh->GetUV().size(), 22u);
    for (const Vector2& uv : mesh->GetUV()) EXPECT_EQ(uv, Vector2(0));
    const auto& t = mesh->GetTriangles();
    ASSERT_EQ(t.size(), 60u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(t[3 * i], 0);
        EXPECT_EQ(t[3 * i + 1], i + 1);
        EXPECT_EQ(t[3 * i + 2], i + 2);
    }
}

TEST_F(ZFieldOfViewTest, HeadingIsTheYawClockwiseFromForwardAndTheConeTurnsWithIt) {
    struct Case {
        float yaw;
        Vector3 forward;
        float heading;
    };
    const Case cases[] = {{0, {0, 0, 1}, 0},
                          {90, {1, 0, 0}, 90},
                          {270, {-1, 0, 0}, 270},
                          {180, {0, 0, -1}, 180},
                          {315, {-1, 0, 1}, 315}};
    for (const Case& c : cases) {
        EXPECT_NEAR(FieldOfViewSweep::GetHeading(glm::normalize(c.forward)), c.heading, Tolerance)
            << c.yaw;
    }
    // In the world: a cone turned to each yaw sees what lies ahead of it, and its mesh (in the
    // eye's own space) looks the same whatever the yaw.
    ZFieldOfView& eye = MakeEye();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        journal.clear();
        Entity& target = MakeBox(
            "Target", Seen, Vector3(0, 1, 0) + glm::normalize(c.forward) * 5.0f, {0.5f, 2, 0.5f});
        eye.GetTransform().SetEulerAngles({0, c.yaw, 0});
        engine.RunFrames(1);
        EXPECT_EQ(journal, std::vector<std::string>{"Enter Target"});
        EXPECT_NEAR(YawOf(Middle(eye)), 0.0f, Tolerance);
        EXPECT_NEAR(YawOf(eye.GetFovMesh()->GetVertices()[1]), -45.0f, Tolerance);
        DestroyImmediate(&target);
    }
}

TEST_F(ZFieldOfViewTest, SeenEntityDoesNotShortenTheRayButAWallBehindItDoes) {
    ZFieldOfView& eye = MakeEye();
    MakeBox("Target", Seen, {0, 1, 3}, {0.2f, 2, 0.2f});
    Entity& wall = MakeBox("Wall", Wall, {0, 1, 6.5f}, {40, 2, 1});
    engine.RunFrames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"Enter Target"});
    // The middle ray passes through the target and ends at the wall's near face (z = 6).
    EXPECT_NEAR(Middle(eye).z, 6.0f, Tolerance);

    wall.SetActive(false);
    engine.RunFrames(1);
    EXPECT_NEAR(LengthOf(Middle(eye)), 10.0f, Tolerance);
    EXPECT_EQ(journal, std::vector<std::string>{"Enter Target"});
}

TEST_F(ZFieldOfViewTest, EntityOnBothMasksIsSeenAndStopsTheRay) {
    ZFieldOfView& eye = MakeEye();
    eye.blocksVision |= 1u << Seen;
    MakeBox("Crate", Seen, {0, 1, 3}, {0.2f, 2, 0.2f});
    MakeBox("Wall", Wall, {0, 1, 6.5f}, {40, 2, 1});
    engine.RunFrames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"Enter Crate"});
    EXPECT_NEAR(Middle(eye).z, 2.9f, Tolerance);
}

TEST_F(ZFieldOfViewTest, AnEnterThatChangesTheSeenEntitysLayerHoldsForTheRestOfItsRays) {
    // Every ray meets the screen first. Seen by the first ray, it is moved to a layer that is
    // neither seen nor blocking: the later rays must pass it and reach the full distance.
    ZFieldOfView& eye = MakeEye();
    Entity& screen = MakeBox("Screen", Seen, {0, 1, 3}, {8, 2, 0.2f});
    MakeBox("Wall", Wall, {0, 1, 6.5f}, {40, 2, 1});
    eye.OnSightEnter.AddListener([&screen](Entity*) { screen.SetLayer(0); });
    engine.RunFrames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"Enter Screen"});
    EXPECT_NEAR(LengthOf(Middle(eye)), 10.0f, Tolerance);
}

TEST_F(ZFieldOfViewTest, OnlyTheNearestEntityAlongARayIsSeenAndOnlyOnce) {
    ZFieldOfView& eye = MakeEye();
    // Near covers the whole cone at z = 3, so every ray hits it first.
    MakeBox("Near", Seen, {0, 1, 3}, {8, 2, 0.2f});
    MakeBox("Far", Seen, {0, 1, 6}, {12, 2, 0.2f});
    engine.RunFrames(3);
    EXPECT_EQ(journal, std::vector<std::string>{"Enter Near"});
    ASSERT_EQ(eye.GetObjectsInSight().size(), 1u);
    EXPECT_EQ(eye.GetObjectsInSight()[0]->GetName(), "Near");
}

TEST_F(ZFieldOfViewTest, ExitsFollowEveryEnterOfTheFrameAndSightReturnsEnterAgain) {
    MakeEye();
    Entity& a = MakeBox("A", Seen, {0, 1, 5}, {0.5f, 2, 0.5f});
    Entity& left = MakeBox("Left", Seen, {-3, 1, 5}, {0.5f, 2, 0.5f});
    Entity& right = MakeBox("Right", Seen, {3, 1, 5}, {0.5f, 2, 0.5f});
    left.SetActive(false);
    right.SetActive(false);
    engine.RunFrames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"Enter A"});

    a.SetActive(false);
    left.SetActive(true);
    right.SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Enter A", "Enter Left", "Enter Right", "Exit A"}));

    a.SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(journal.back(), "Enter A");
    EXPECT_EQ(journal.size(), 5u);
}

TEST_F(ZFieldOfViewTest, HitOnAColliderOfABodyReportsTheBodysEntity) {
    MakeEye();
    Entity& body = Entity::Create("Body");
    body.SetLayer(Seen);
    body.GetTransform().SetPosition({0, 0, 4});
    body.AddComponent<Rigidbody>()->SetIsKinematic(true);
    Entity& part = Entity::Create("Part", &body);
    part.SetLayer(Seen);
    part.GetTransform().SetLocalPosition({0, 1, 0});
    part.AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    engine.RunFrames(2);
    EXPECT_EQ(journal, std::vector<std::string>{"Enter Body"});
}

TEST_F(ZFieldOfViewTest, SetFOVGivesAWholeNumberStepAndNarrowsTheFan) {
    ZFieldOfView& eye = MakeEye();
    engine.RunFrames(1);
    eye.SetFOV(60);
    EXPECT_FLOAT_EQ(eye.GetAngleStep(), 3.0f);
    eye.SetFOV(45);
    EXPECT_FLOAT_EQ(eye.GetAngleStep(), 2.25f);
    eye.SetFOV(60);
    eye.SetDistance(4);
    engine.RunFrames(1);
    EXPECT_NEAR(YawOf(eye.GetFovMesh()->GetVertices()[1]), -30.0f, Tolerance);
    EXPECT_NEAR(LengthOf(eye.GetFovMesh()->GetVertices()[21]), 4.0f, Tolerance);
}

TEST_F(ZFieldOfViewTest, TheFanMeshFollowsAChangeOfRaysAndAnEyeTurnedByAnEnter) {
    // The mesh's uv and triangles and the ray directions are kept from sweep to sweep; each
    // must still follow a change of rays, and the vertices an eye that an enter handler turns.
    ZFieldOfView& eye = MakeEye();
    Entity* target = &MakeBox("Target", Seen, {0, 1, 5}, {0.5f, 2, 0.5f});
    engine.RunFrames(1);
    const Mesh& mesh = *eye.GetFovMesh();
    for (int rays : {4, 20}) {
        SCOPED_TRACE(rays);
        eye.rays = rays;
        eye.SetFOV(90);
        engine.RunFrames(1);
        ASSERT_EQ(mesh.GetVertices().size(), static_cast<std::size_t>(rays) + 2);
        ASSERT_EQ(mesh.GetUV().size(), static_cast<std::size_t>(rays) + 2);
        ASSERT_EQ(mesh.GetTriangles().size(), static_cast<std::size_t>(rays) * 3);
        EXPECT_EQ(mesh.GetTriangles()[3 * rays - 1], rays + 1);
        EXPECT_NEAR(YawOf(mesh.GetVertices()[rays + 1]), 45.0f, Tolerance);
    }
    // Turned by 90 degrees in the enter handler, mid-sweep: the rays after the middle one are
    // drawn in the turned eye's space, so they lean back by the turn.
    eye.OnSightEnter.AddListener([&eye](Entity*) {
        eye.GetTransform().SetEulerAngles({0, 90, 0});
    });
    DestroyImmediate(target);
    engine.RunFrames(1);
    MakeBox("Target", Seen, {0, 1, 5}, {0.5f, 2, 0.5f});
    engine.RunFrames(1);
    EXPECT_NEAR(YawOf(mesh.GetVertices()[1]), -45.0f, Tolerance);
    EXPECT_NEAR(YawOf(mesh.GetVertices()[21]), 45.0f - 90.0f, Tolerance);
}

TEST_F(ZFieldOfViewTest, AStillEyesMeshFollowsMovingWallsChangesByOthersAndARollMidSweep) {
    // A sweep that would draw what the mesh already holds leaves the mesh be; the mesh must
    // still follow a wall that moves, a change made to it by someone else, and an eye rolled
    // about its forward axis by an enter handler (same heading, same start, same lengths).
    ZFieldOfView& eye = MakeEye();
    Entity& wall = MakeBox("Wall", Wall, {0, 1, 6.5f}, {40, 2, 1});
    engine.RunFrames(2);
    Mesh& mesh = *eye.GetFovMesh();
    EXPECT_NEAR(Middle(eye).z, 6.0f, Tolerance);

    wall.GetTransform().SetPosition({0, 1, 4.5f});
    engine.RunFrames(1);
    EXPECT_NEAR(Middle(eye).z, 4.0f, Tolerance);

    mesh.SetTriangles({});
    mesh.SetUV({});
    mesh.SetVertices({});
    engine.RunFrames(1);
    ASSERT_EQ(mesh.GetVertices().size(), 22u);
    EXPECT_NEAR(Middle(eye).z, 4.0f, Tolerance);
    EXPECT_EQ(mesh.GetUV(), std::vector<Vector2>(22, Vector2(0)));
    ASSERT_EQ(mesh.GetTriangles().size(), 60u);
    EXPECT_EQ(mesh.GetTriangles()[59], 21);

    // Rolled a quarter turn as the target comes into sight at the middle ray: the rays before
    // it were drawn unrolled. On the next sweep nothing else differs, and every ray must be
    // drawn in the rolled eye's space, where the fan lies in the local y-z plane.
    eye.OnSightEnter.AddListener([&eye](Entity*) {
        eye.GetTransform().SetEulerAngles({0, 0, 90});
    });
    MakeBox("Target", Seen, {0, 1, 3}, {0.3f, 2, 0.3f});
    engine.RunFrames(1);
    ASSERT_EQ(journal, std::vector<std::string>{"Enter Target"});
    EXPECT_GT(std::fabs(mesh.GetVertices()[1].x), 1.0f);
    engine.RunFrames(1);
    for (int k = 1; k <= 21; ++k) EXPECT_NEAR(mesh.GetVertices()[k].x, 0.0f, Tolerance) << k;
}

TEST_F(ZFieldOfViewTest, DisabledConeNeitherSweepsNorReports) {
    ZFieldOfView& eye = MakeEye();
    Entity& target = MakeBox("Target", Seen, {0, 1, 5}, {0.5f, 2, 0.5f});
    engine.RunFrames(1);
    const std::uint64_t version = eye.GetFovMesh()->GetVersion();
    eye.SetEnabled(false);
    target.SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(journal, std::vector<std::string>{"Enter Target"});
    EXPECT_EQ(eye.GetFovMesh()->GetVersion(), version);
    ASSERT_EQ(eye.GetObjectsInSight().size(), 1u);
}

TEST_F(ZFieldOfViewTest, ConeWithoutMeshFilterOrRaysIsReportedAndSeesNothing) {
    MakeBox("Target", Seen, {0, 1, 5}, {4, 2, 0.5f});
    ZFieldOfView& noFilter = MakeEye(false);
    ZFieldOfView& noRays = MakeEye();
    noRays.rays = 0;
    engine.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(noFilter.GetFovMesh(), nullptr);
    EXPECT_EQ(noRays.GetFovMesh(), nullptr);
    EXPECT_TRUE(log.Contains("ZFieldOfView on \"Eye\": the entity has no MeshFilter"));
    EXPECT_TRUE(log.Contains("ZFieldOfView on \"Eye\": rays is 0, expected at least 1"));
}

// The kit's cone sees the same way and its events are bound in level data.
TEST_F(ZFieldOfViewTest, KitConeIsADistinctTypeWhoseEventsLevelDataBinds) {
    RegisterKitUtilitiesTypes();
    const TypeRegistry& reg = TypeRegistry::Get();
    ASSERT_NE(reg.Find("KitZFieldOfView"), nullptr);
    ASSERT_NE(reg.Find("ZFieldOfView"), nullptr);
    EXPECT_NE(reg.Find("KitZFieldOfView"), reg.Find("ZFieldOfView"));

    engine.LoadScene(R"({"entities": [
      {"name": "Flash", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "Eye", "position": [0, 1, 0], "components": [
        {"type": "MeshFilter"},
        {"type": "KitZFieldOfView", "blocksVision": [10], "detectables": [8], "distance": 7,
         "OnSightEnter": [{"target": "Flash", "component": "ParticleSystem", "call": "Play"}]}]},
      {"name": "Target", "layer": 8, "position": [0, 1, 5],
       "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]}
    ]})");
    auto* flash = engine.Get().GetActiveScene().Find("Flash")->GetComponent<ParticleSystem>();
    auto* eye = engine.Get().GetActiveScene().Find("Eye")->GetComponent<kit::ZFieldOfView>();
    ASSERT_NE(eye, nullptr);
    EXPECT_FALSE(flash->IsPlaying());
    engine.RunFrames(1);
    EXPECT_TRUE(flash->IsPlaying());
    EXPECT_FLOAT_EQ(eye->GetAngleStep(), 4.5f);
    ASSERT_EQ(eye->GetObjectsInSight().size(), 1u);
    EXPECT_NEAR(LengthOf(eye->GetFovMesh()->GetVertices()[11]), 7.0f, Tolerance);
}

}  // namespace
}  // namespace nw::test
