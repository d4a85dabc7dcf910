#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Entity.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderWorld.h"

namespace nw {

namespace {

Vector2 EngineScreenSize() {
    return Vector2(static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight()));
}

float AspectOf(const Vector2& size) {
    return size.y > 0 ? size.x / size.y : 1.0f;
}

}  // namespace

Camera::~Camera() {
    RenderWorld::Get().Remove(*this);
}

void Camera::OnEnable() {
    RenderWorld::Get().Add(*this);
}

void Camera::OnDisable() {
    RenderWorld::Get().Remove(*this);
}

Camera* Camera::GetMain() {
    const std::vector<Camera*>& all = GetAllCameras();
    for (Camera* c : all) {
        if (c->GetEntity().CompareTag("MainCamera")) return c;
    }
    return all.empty() ? nullptr : all.front();
}

const std::vector<Camera*>& Camera::GetAllCameras() {
    return RenderWorld::Get().GetCameras();
}

void Camera::SetFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

float Camera::GetScreenAspect() {
    return AspectOf(EngineScreenSize());
}

Vector2 Camera::GetHalfExtents(float aspect) const {
    if (orthographic_) return Vector2(orthographicSize_ * aspect, orthographicSize_);
    float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
    return Vector2(halfHeight * aspect, halfHeight);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return GetScreenProjection().Project(world);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, const Vector2& screenSize) const {
    return GetScreenProjection(screenSize).Project(world);
}

Camera::ScreenProjection Camera::GetScreenProjection() const {
    return GetScreenProjection(EngineScreenSize());
}

Camera::ScreenProjection Camera::GetScreenProjection(const Vector2& screenSize) const {
    const Transform& t = GetTransform();
    ScreenProjection projection;
    projection.inverseRotation = glm::inverse(t.GetRotation());
    projection.position = t.GetPosition();
    projection.halfExtents = GetHalfExtents(AspectOf(screenSize));
    projection.screenSize = screenSize;
    projection.orthographic = orthographic_;
    return projection;
}

Vector3 Camera::ScreenProjection::Project(const Vector3& world) const {
    Vector3 local = inverseRotation * (world - position);
    Vector2 ndc(local.x / halfExtents.x, local.y / halfExtents.y);
    if (!orthographic) {
        // A point in the camera's plane has no projection; keep the result finite.
        float z = std::abs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
        ndc /= z;
    }
    return Vector3((ndc.x + 1.0f) * 0.5f * screenSize.x, (ndc.y + 1.0f) * 0.5f * screenSize.y,
                   local.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ScreenToWorldPoint(screen, EngineScreenSize());
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen, const Vector2& screenSize) const {
    const Transform& t = GetTransform();
    Vector2 half = GetHalfExtents(AspectOf(screenSize));
    Vector2 ndc(screen.x / screenSize.x * 2.0f - 1.0f, screen.y / screenSize.y * 2.0f - 1.0f);
    Vector2 xy = ndc * half * (orthographic_ ? 1.0f : screen.z);
    return t.GetPosition() + t.GetRotation() * Vector3(xy, screen.z);
}

Ray Camera::ScreenPointToRay(float x, float y) const {
    return ScreenPointToRay(Vector2(x, y), EngineScreenSize());
}

Ray Camera::ScreenPointToRay(const Vector2& screen, const Vector2& screenSize) const {
    const Transform& t = GetTransform();
    Quaternion rot = t.GetRotation();
    Vector2 half = GetHalfExtents(AspectOf(screenSize));
    Vector2 ndc(screen.x / screenSize.x * 2.0f - 1.0f, screen.y / screenSize.y * 2.0f - 1.0f);
    Ray ray;
    if (orthographic_) {
        ray.origin = t.GetPosition() + rot * Vector3(ndc * half, near_);
        ray.direction = rot * Vector3(0, 0, 1);
    } else {
        Vector3 through(ndc * half, 1.0f);
        ray.origin = t.GetPosition() + rot * (through * near_);
        ray.direction = Normalized(rot * through);
    }
    return ray;
}

Matrix4 Camera::GetViewMatrix() const {
    const Transform& t = GetTransform();
    Matrix4 cameraToWorld =
        glm::translate(Matrix4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    // OpenGL's eye space looks down -Z; the engine's cameras look along +Z.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::GetProjectionMatrix(float aspect) const {
    if (orthographic_) {
        float h = orthographicSize_, w = orthographicSize_ * aspect;
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

}  // namespace nw
