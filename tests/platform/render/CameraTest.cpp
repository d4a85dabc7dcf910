/*
 * Checks that the camera's conversions between world, screen, ray and matrix agree with each
 * other. Test points are given relative to the camera, moved into the world by its transform, and
 * sent through one conversion and back through another. Most checks run over several poses, so an
 * error in rotation, roll or the orthographic case shows up. The last test covers how the main
 * camera is chosen.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

// Removes the part of the offset that runs along the ray and measures the rest, so the direction
// must have unit length. For a ray from the origin along z and the point (3, 4, 10), the part
// along is 10 and the rest (3, 4, 0), giving 5. Points behind the origin are measured against the
// extended line.
float DistanceToRay(const Vector3& p, const Ray& r) {
    Vector3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    float fov;
};

const Pose kPoses[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, false, 60},
    {"follow cam", {3, 22, -12}, {60, 20, 0}, false, 40},
    {"rolled wide", {-5, 2, 8}, {-10, 200, 35}, false, 100},
    {"orthographic top", {0, 30, 0}, {90, 0, 0}, true, 60},
};

// Offsets in the camera's own axes, with z as the depth. The fourth lies far outside the view and
// the last is behind the camera.
const Vector3 kPoints[] = {{0, 0, 10}, {2, -1, 5}, {-4, 3, 20}, {10, 0, 0.5f}, {1, 2, -7}};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderTypes(); }
    // Adds a new entity on each call, so in loops the cameras of earlier poses still exist; use
    // the returned pointer, not the main camera.
    Camera* Make(const Pose& pose) {
        Entity& e = Entity::Create(pose.name);
        e.GetTransform().SetPosition(pose.position);
        e.GetTransform().SetEulerAngles(pose.euler);
        auto* cam = e.AddComponent<Camera>();
        cam->SetOrthographic(pose.orthographic);
        cam->SetOrthographicSize(8);
        cam->SetFieldOfView(pose.fov);
        return cam;
    }
    TestEngine engine;
    // A portrait size, passed explicitly, so that swapped width and height would show and the
    // engine's own screen does not matter.
    const Vector2 screen{1080, 1920};
};

TEST_F(CameraTest, ProjectedPointsLieOnTheirScreenRays) {
    for (const Pose& pose : kPoses) {
        Camera* cam = Make(pose);
        const Transform& t = cam->GetTransform();
        for (const Vector3& world : kPoints) {
            // Points must be in front of the camera for a ray to reach them.
            Vector3 p = t.GetPosition() + t.GetRotation() * world;
            SCOPED_TRACE(std::string(pose.name) + " point " + std::to_string(world.x));
            Vector3 s = cam->WorldToScreenPoint(p, screen);
            if (world.z < 0) {
                EXPECT_LT(s.z, 0.0f);
                continue;
            }
            // Depth is measured along the view axis, not as distance: the point (2, -1, 5) gives
            // 5, not about 5.48.
            EXPECT_NEAR(s.z, world.z, 1e-3f);  // depth along the forward
            Ray ray = cam->ScreenPointToRay(Vector2(s), screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_NEAR(DistanceToRay(p, ray), 0.0f, 2e-3f);
            // Needed beside the distance check, which a point behind the ray's origin would pass
            // as well.
            EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f);
            // The way back needs the depth in s.z, since a pixel alone names a whole ray.
            EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(s, screen), p), 0.0f, 2e-3f);
        }
        Ray centre = cam->ScreenPointToRay(screen * 0.5f, screen);
        EXPECT_NEAR(glm::distance(centre.direction, t.GetForward()), 0.0f, 1e-5f) << pose.name;
        // Rays start on the near clip plane, not at the camera's position.
        float nearOffset = glm::dot(centre.origin - t.GetPosition(), t.GetForward());
        EXPECT_NEAR(nearOffset, cam->GetNearClipPlane(), 1e-4f) << pose.name;
    }
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftWithYUp) {
    Camera* cam = Make(kPoses[0]);
    Vector3 rightUp = cam->WorldToScreenPoint(Vector3(1, 1, 10), screen);
    EXPECT_GT(rightUp.x, screen.x / 2);
    EXPECT_GT(rightUp.y, screen.y / 2);
    // The top edge of a 60 degree view at depth 10 is tan(30) * 10 up.
    float top = std::tan(glm::radians(30.0f)) * 10;
    EXPECT_NEAR(cam->WorldToScreenPoint(Vector3(0, top, 10), screen).y, screen.y, 0.05f);
    // The pixel (0, 0) is the bottom left corner, so its ray leans left and down.
    Ray corner = cam->ScreenPointToRay(Vector2(0, 0), screen);
    EXPECT_LT(corner.direction.x, 0.0f);
    EXPECT_LT(corner.direction.y, 0.0f);

    // Without a size the engine's screen is used.
    const int width = Screen::GetWidth(), height = Screen::GetHeight();
    Screen::SetSize(800, 600);
    Vector3 s = cam->WorldToScreenPoint(Vector3(0, 0, 5));
    // A point straight ahead lands in the middle: 800 / 2 and 600 / 2.
    EXPECT_NEAR(s.x, 400, 1e-3f);
    EXPECT_NEAR(s.y, 300, 1e-3f);
    EXPECT_FLOAT_EQ(Camera::GetScreenAspect(), 800.0f / 600.0f);
    Screen::SetSize(width, height);
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenHelpers) {
    for (const Pose& pose : kPoses) {
        Camera* cam = Make(pose);
        // The matrices apply from right to left: the view first, then the projection.
        Matrix4 clip = cam->GetProjectionMatrix(screen.x / screen.y) * cam->GetViewMatrix();
        const Transform& t = cam->GetTransform();
        for (const Vector3& world : kPoints) {
            if (world.z < 0) continue;
            Vector3 p = t.GetPosition() + t.GetRotation() * world;
            Vector4 c = clip * Vector4(p, 1);
            // Dividing by w gives coordinates from -1 to 1 across the screen. The checks below map
            // them to pixels, so 0 becomes 540 across and 960 up.
            Vector2 ndc = Vector2(c) / c.w;
            Vector3 s = cam->WorldToScreenPoint(p, screen);
            // Far off-screen points carry large coordinates: compare relatively.
            float tolerance = 0.05f + 1e-5f * (std::abs(s.x) + std::abs(s.y));
            EXPECT_NEAR((ndc.x + 1) / 2 * screen.x, s.x, tolerance) << pose.name;
            EXPECT_NEAR((ndc.y + 1) / 2 * screen.y, s.y, tolerance) << pose.name;
        }
    }
}

// Walks through the choice step by step: no camera gives null, an untagged one serves while it is
// alone, a tagged one wins although it came later, and disabling that one brings the first back.
TEST_F(CameraTest, MainCameraPrefersTheTag) {
    EXPECT_EQ(Camera::GetMain(), nullptr);
    Camera* first = Make(kPoses[0]);
    Camera* tagged = Make(kPoses[1]);
    EXPECT_EQ(Camera::GetMain(), first);
    tagged->GetEntity().SetTag("MainCamera");
    EXPECT_EQ(Camera::GetMain(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::GetMain(), first);
}

}  // namespace
}  // namespace nw::test
