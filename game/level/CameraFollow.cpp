#include "game/level/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "kit/motion/CompactCouroutines.h"
#include "kit/motion/MotionEquations.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace nw {

void CameraFollow::Awake() {
    if (!Instance) Instance = this;
}

namespace {

// The camera's angle below the horizontal, in radians (a level camera looks down).
float GetPitch(const Camera& cam) {
    const Vector3 f = cam.GetTransform().GetForward();
    return std::asin(std::clamp(-f.y, -1.0f, 1.0f));
}

// The angle below the camera's axis at which a point at share s of the screen's height (from
// the bottom) is seen.
float GetAngleBelowAxis(const Camera& cam, float s) {
    const float halfFov = glm::radians(cam.GetFieldOfView()) * 0.5f;
    return std::atan((1.0f - 2.0f * std::clamp(s, 0.05f, 0.95f)) * std::tan(halfFov));
}

// Portrait screens show the lane across their width; a landscape screen shows the portrait
// view pillar-boxed, so it is framed as the tallest portrait view it holds.
constexpr float kPortraitAspect = 9.0f / 16.0f;

}  // namespace

float CameraFollow::GetLaneDistance(float aspect) const {
    const Camera* cam = mainCamera.Get();
    if (!cam || !(laneWidth > 0) || cam->IsOrthographic()) return normalDistance;
    const float pitch = GetPitch(*cam);
    const float below = GetAngleBelowAxis(*cam, targetScreenHeight);
    if (!(pitch > 0.05f) || !(pitch + below < 1.55f)) return normalDistance;
    const float halfFov = glm::radians(cam->GetFieldOfView()) * 0.5f;
    const float a = std::min(aspect > 0 ? aspect : kPortraitAspect, kPortraitAspect);
    // The target's depth along the view axis is d sin(pitch) cos(below) / sin(pitch + below);
    // the view is 2 depth tan(halfFov) aspect wide there.
    return laneWidth * std::sin(pitch + below) /
           (2.0f * std::tan(halfFov) * a * std::sin(pitch) * std::cos(below));
}

float CameraFollow::GetLeadDistance() const {
    const Camera* cam = mainCamera.Get();
    if (!cam || cam->IsOrthographic()) return 0;
    const float pitch = GetPitch(*cam);
    const float below = GetAngleBelowAxis(*cam, targetScreenHeight);
    if (!(pitch > 0.05f) || !(pitch + below < 1.55f)) return 0;
    // The axis meets the rig's plane d cos(pitch) ahead of the camera's foot, the target's
    // line of sight d sin(pitch) / tan(pitch + below) ahead of it.
    const float d = GetDistance();
    return d * std::cos(pitch) - d * std::sin(pitch) / std::tan(pitch + below);
}

Vector3 CameraFollow::GetFollowPoint(const Vector3& t) const {
    Vector3 ahead(0, 0, 0);
    if (const Camera* cam = mainCamera.Get()) {
        const Vector3 f = cam->GetTransform().GetForward();
        const Vector2 g(f.x, f.z);
        if (glm::length(g) > 1e-4f) {
            const Vector2 n = glm::normalize(g) * GetLeadDistance();
            ahead = Vector3(n.x, 0, n.y);
        }
    }
    return Vector3(ClampToArea(t.x + ahead.x, t.x), GetTransform().GetPosition().y, t.z + ahead.z);
}

float CameraFollow::ClampToArea(float x, float targetX) const {
    const Entity* floor = area.Get();
    const Renderer* renderer = floor ? floor->GetComponent<Renderer>() : nullptr;
    if (!renderer || !(laneWidth > 0)) return x;
    const Bounds box = renderer->GetBounds();
    const float low = box.GetMin().x + laneWidth * 0.5f;
    const float high = box.GetMax().x - laneWidth * 0.5f;
    const float over = low > high ? box.center.x : std::clamp(x, low, high);
    // The target keeps at least a fifth of the lane between itself and either side.
    const float reach = laneWidth * 0.3f;
    return std::clamp(over, targetX - reach, targetX + reach);
}

void CameraFollow::Start() {
    if (!mainCamera) mainCamera = Camera::GetMain();
    if (laneWidth > 0) normalDistance = GetLaneDistance(Camera::GetScreenAspect());
    ChangeDistance(normalDistance);
    if (targetToFollow && targetScreenHeight != 0.5f) {
        // The first frame already shows the way ahead.
        GetTransform().SetPosition(GetFollowPoint(targetToFollow->GetTransform().GetPosition()));
        ChangeDistance(normalDistance);
    }
}

void CameraFollow::FixedUpdate() {
    if (!targetToFollow) return;
    Transform& rig = GetTransform();
    const Vector3 r = rig.GetPosition();
    const Vector3 t = GetFollowPoint(targetToFollow->GetTransform().GetPosition());
    const float f = std::clamp(followLerpSpeed * Time::GetFixedDeltaTime(), 0.0f, 1.0f);
    rig.SetPosition(Vector3(r.x + (t.x - r.x) * f, r.y, r.z + (t.z - r.z) * f));
}

void CameraFollow::ChangeDistance(float d) {
    if (!mainCamera) return;
    Transform& cam = mainCamera->GetTransform();
    cam.SetPosition(GetTransform().GetPosition() - cam.GetForward() * d);
}

void CameraFollow::ChangeTarget(Entity* target) {
    targetToFollow = target;
}

float CameraFollow::GetDistance() const {
    if (!mainCamera) return 0;
    return glm::distance(GetTransform().GetPosition(), mainCamera->GetTransform().GetPosition());
}

void CameraFollow::ResetDistance(float duration) {
    const float c = GetDistance();
    CompactCouroutines::StartCompactRoutine(
        *this, 0.0f, duration,
        [this, c](float t) {
            ChangeDistance(c + (normalDistance - c) * MotionEquations::EaseOut(t, 2));
        },
        nullptr, [this] { ChangeDistance(normalDistance); });
}

}  // namespace nw
