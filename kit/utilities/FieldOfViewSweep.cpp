#include "kit/utilities/FieldOfViewSweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // The heading is worked out again only when the eye has turned.
    const Vector3 forward = eye.GetForward();
    if (!headingKnown_ || !SameBits(forward, headingForward_)) {
        heading_ = GetHeading(forward);
        headingForward_ = forward;
        headingKnown_ = true;
    }
    const float heading = heading_;

    seen_.clear();

    // The directions depend only on the heading and the fan's shape, which stay the same while
    // a guard walks straight or stands.
    bool sameDirections = true;
    if (directions_.size() != count + 1 || heading != lastHeading_ || settings.fov != lastFov_ ||
        settings.angleStep != lastAngleStep_) {
        directions_.resize(count + 1);
        for (int i = 0; i <= rays; ++i) directions_[i] = GetRayDirection(heading, settings, i);
        lastHeading_ = heading;
        lastFov_ = settings.fov;
        lastAngleStep_ = settings.angleStep;
        sameDirections = false;
    }
    // The first ray of every direction in one world query; the second rays (walls behind a
    // seen entity) are only needed for a few directions and are cast one by one.
    Physics::RaycastFan(origin, directions_, settings.distance, settings.allDetectableLayers,
                        QueryTriggerInteraction::UseGlobal, hits_, &fanMemo_);

    auto holds = [](const auto& list, const Entity* e) {
        return std::any_of(list.begin(), list.end(), [e](const auto& x) { return x == e; });
    };
    // Each ray is drawn in the eye's space as it is when the ray has been examined: an enter
    // handler or a second cast may move the eye. The vertices are worked out after the rays,
    // those before such a move when it happens, and with the eye's matrix inverted once for
    // each stretch rather than once per ray.
    lengths_.resize(count + 1);
    Matrix4 eyeToWorld = eye.GetLocalToWorld();
    std::size_t drawn = 0;
    auto draw = [&](std::size_t end) {
        if (drawn == 0) vertices_.assign(count + 2, Vector3(0.0f));
        const Matrix4 worldToEye = glm::inverse(eyeToWorld);
        for (; drawn < end; ++drawn) {
            vertices_[drawn + 1] =
                Vector3(worldToEye * Vector4(origin + directions_[drawn] * lengths_[drawn], 1.0f));
        }
    };
    bool eyeMoved = false;
    // Neighbouring rays mostly hit the same collider. While no handler or cast has run since,
    // the previous ray's entity and layer still hold for it.
    const Collider* lastCollider = nullptr;  // none to reuse
    Entity* lastEntity = nullptr;
    std::uint32_t lastBit = 0;
    const std::optional<RaycastHit>* hits = hits_.data();
    for (int i = 0; i <= rays; ++i) {
        float length = settings.distance;
        if (const std::optional<RaycastHit>& hit = hits[i]) {
            Entity* entity = lastEntity;
            std::uint32_t bit = lastBit;
            if (hit->collider != lastCollider) {
                entity = GetHitEntity(*hit);
                bit = 1u << entity->GetLayer();
                lastCollider = hit->collider;
                lastEntity = entity;
                lastBit = bit;
            }
            if (settings.detectables & bit) {
                lastCollider = nullptr;  // the handlers and the cast below may change layers
                const Vector3& d = directions_[i];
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
                    draw(static_cast<std::size_t>(i));
                    eyeToWorld = eye.GetLocalToWorld();
                    eyeMoved = true;
                }
            }
            // An entity on a blocking layer stops the drawn ray at itself, seen or not.
            if (settings.blocksVision & bit) length = hit->distance;
        }
        lengths_[static_cast<std::size_t>(i)] = length;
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

    // Unchanged since this sweep last set it (a handler may have changed it), the mesh holds
    // the uv and triangles for kept_.rays and the vertices drawn from kept_'s eye, start and
    // lengths, with directions_ if they were not made again.
    const bool ours = &mesh == kept_.mesh && mesh.GetVersion() == kept_.version;
    if (!ours || !sameDirections || eyeMoved || kept_.rays != rays ||
        !SameBits(kept_.origin, origin) || !SameBits(kept_.eyeToWorld, eyeToWorld) ||
        std::memcmp(kept_.lengths.data(), lengths_.data(), lengths_.size() * sizeof(float)) != 0) {
        draw(count + 1);
        mesh.SwapVertices(vertices_);
    }
    // The uv and the triangles stay the same from sweep to sweep; set again only when they are
    // not (the first sweep, a change of rays, a change by someone else).
    if (!ours || kept_.rays != rays) {
        const std::vector<Vector2>& uv = mesh.GetUV();
        if (uv.size() != count + 2 || std::any_of(uv.begin(), uv.end(), [](const Vector2& t) {
                return t != Vector2(0.0f);
            })) {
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
    // A sweep whose eye moved while it ran drew its rays from more than one eye: nothing kept.
    kept_.mesh = eyeMoved ? nullptr : &mesh;
    kept_.version = mesh.GetVersion();
    kept_.rays = rays;
    kept_.origin = origin;
    kept_.eyeToWorld = eyeToWorld;
    kept_.lengths.swap(lengths_);
}

}  // namespace nw
