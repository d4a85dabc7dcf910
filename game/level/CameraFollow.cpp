#include "game/level/CameraFollow.h"

#include <algorithm>

#include "kit/motion/CompactCouroutines.h"
#include "kit/motion/MotionEquations.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace nw {

void CameraFollow::Awake() {
    if (!Instance) Instance = this;
}

void CameraFollow::Start() {
    if (!mainCamera) mainCamera = Camera::GetMain();
    ChangeDistance(normalDistance);
}

void CameraFollow::FixedUpdate() {
    if (!targetToFollow) return;
    Transform& rig = GetTransform();
    const Vector3 r = rig.GetPosition();
    const Vector3 t = targetToFollow->GetTransform().GetPosition();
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
