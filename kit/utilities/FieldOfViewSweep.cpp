#include "kit/utilities/FieldOfViewSweep.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"

namespace nw {

float FieldOfViewSweep::GetHeading(const Vector3& forward) {
    const Vector3 worldForward(0, 0, 1);
    float heading = AngleBetween(worldForward, forward);
    // cross(+Z, f).y is f.x: a direction toward -X lies on the far side of the circle.
    if (glm::cross(worldForward, forward).y < 0) heading = 360.0f - heading;
    return heading;
}

Vector3 FieldOfViewSweep::GetRayDirection(float heading, const Settings& settings, int i) {
    const float theta =
        (heading - settings.fov * 0.5f + settings.angleStep * static_cast<float>(i)) * DegToRad;
    return Vector3(std::sin(theta), 0.0f, std::cos(theta));
}

Entity* FieldOfViewSweep::GetHitEntity(const RaycastHit& hit) {
    if (hit.rigidbody) return &hit.rigidbody->GetEntity();
    return hit.entity;
}

void FieldOfViewSweep::Run(const Transform& eye, const Settings& settings,
                           std::vector<Ref<Entity>>& objectsInSight, Mesh& mesh,
                           const SightCallback& onEnter, const SightCallback& onExit) {
    const int rays = std::max(settings.rays, 0);
    const std::size_t count = static_cast<std::size_t>(rays);
    const Vector3 origin = eye.GetPosition();
    const float heading = GetHeading(eye.GetForward());

    vertices_.assign(count + 2, Vector3(0.0f));
    seen_.clear();

    // The directions depend only on the heading and the fan's shape, which stay the same while
    // a guard walks straight or stands.
    if (directions_.size() != count + 1 || heading != lastHeading_ || settings.fov != lastFov_ ||
        settings.angleStep != lastAngleStep_) {
        directions_.resize(count + 1);
        for (int i = 0; i <= rays; ++i) directions_[i] = GetRayDirection(heading, settings, i);
        lastHeading_ = heading;
        lastFov_ = settings.fov;
        lastAngleStep_ = settings.angleStep;
    }
    // The first ray of every direction in one world query; the second rays (walls behind a
    // seen entity) are only needed for a few directions and are cast one by one.
    Physics::RaycastFan(origin, directions_, settings.distance, settings.allDetectableLayers,
                        QueryTriggerInteraction::UseGlobal, hits_, &fanMemo_);

    auto holds = [](const auto& list, const Entity* e) {
        return std::any_of(list.begin(), list.end(), [e](const auto& x) { return x == e; });
    };
    // The eye's world-to-local matrix, inverted once per sweep and again only when an enter
    // handler or a second cast may have moved the eye, rather than once per ray.
    Matrix4 eyeToWorld = eye.GetLocalToWorld();
    Matrix4 worldToEye = glm::inverse(eyeToWorld);
    for (int i = 0; i <= rays; ++i) {
        const Vector3& d = directions_[i];
        float length = settings.distance;
        if (const std::optional<RaycastHit>& hit = hits_[i]) {
            Entity* entity = GetHitEntity(*hit);
            const std::uint32_t bit = 1u << entity->GetLayer();
            if (settings.detectables & bit) {
                if (!holds(seen_, entity)) seen_.push_back(entity);
                if (!holds(objectsInSight, entity)) {
                    objectsInSight.emplace_back(entity);
                    if (onEnter) onEnter(*entity);
                }
                RaycastHit wall;
                if (Physics::Raycast(origin, d, wall, settings.distance, settings.blocksVision)) {
                    length = wall.distance;
                }
                if (eye.GetLocalToWorld() != eyeToWorld) {
                    eyeToWorld = eye.GetLocalToWorld();
                    worldToEye = glm::inverse(eyeToWorld);
                }
            }
            // An entity on a blocking layer stops the drawn ray at itself, seen or not.
            if (settings.blocksVision & bit) length = hit->distance;
        }
        vertices_[static_cast<std::size_t>(i) + 1] =
            Vector3(worldToEye * Vector4(origin + d * length, 1.0f));
    }

    // The entities appended by this sweep's enters are in seen_, so they never exit here.
    bool same = objectsInSight.size() == seen_.size();
    for (std::size_t k = 0; k < objectsInSight.size(); ++k) {
        Entity* entity = objectsInSight[k].Get();
        if (entity && !holds(seen_, entity) && onExit) onExit(*entity);
        same = same && objectsInSight[k].Get() == seen_[k];
    }
    // Rebuilt only when it changed (an exit handler only sees the list, it cannot reach it).
    if (!same) {
        objectsInSight.clear();
        for (Entity* e : seen_) objectsInSight.emplace_back(e);
    }

    mesh.SwapVertices(vertices_);
    // The uv and the triangles stay the same from sweep to sweep; set again only when they are
    // not (the first sweep, a change of rays).
    const std::vector<Vector2>& uv = mesh.GetUV();
    if (uv.size() != count + 2 ||
        std::any_of(uv.begin(), uv.end(), [](const Vector2& t) { return t != Vector2(0.0f); })) {
        mesh.SetUV(std::vector<Vector2>(count + 2, Vector2(0.0f)));
    }
    if (fanTriangles_.size() != count * 3) {
        fanTriangles_.assign(count * 3, 0);
        for (int i = 0; i < rays; ++i) {
            fanTriangles_[static_cast<std::size_t>(i) * 3 + 1] = i + 1;
            fanTriangles_[static_cast<std::size_t>(i) * 3 + 2] = i + 2;
        }
    }
    // Compared as a whole (a memory compare) rather than index by index.
    if (mesh.GetTriangles() != fanTriangles_) mesh.SetTriangles(fanTriangles_);
}

}  // namespace nw
