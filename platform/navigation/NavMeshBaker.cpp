/*
 * Turns a scene's colliders into boxes of triangles and bakes a navigation mesh from them.
 * CollectInput walks the root entities, filters the colliders, measures each with
 * ShapeHalfExtents, stands the box up with Upright and adds it as floor, obstacle or both. Both
 * Bake overloads collect first, stop when HasFloor finds no walkable triangle, and then bake with
 * GetSettings; they differ only in whether a cache stands in between. Nothing is kept between
 * calls: the methods are const and read the component's public fields.
 */
#include "platform/navigation/NavMeshBaker.h"
#include "platform/navigation/NavMeshCache.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

namespace nw {

namespace {

// A collider as an oriented box in world space.
struct WorldBox {
    Vector3 center{0.0f};
    Vector3 halfExtents{0.0f};
    Quaternion rotation{1, 0, 0, 0};
};

// Half size of the collider's shape in its entity's frame, with the same scaling rules as the
// physics shapes; false when the shape's fields are invalid.
bool ShapeHalfExtents(const Collider& collider, const Vector3& scale, Vector3& half) {
    // The shape is found by trying each known collider type in turn; an unknown type falls through
    // to false, and CollectInput then leaves it out. A box may have zero thickness, but a sphere
    // or capsule needs a positive radius.
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vector3& size = box->GetSize();
        if (!IsFinite(size) || size.x < 0 || size.y < 0 || size.z < 0) return false;
        half = size * scale * 0.5f;
        return true;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float radius = sphere->GetRadius();
        if (!std::isfinite(radius) || radius <= 0) return false;
        // The largest scale factor applies on all axes, so the sphere stays a sphere: radius 0.5
        // at scale (1, 2, 3) gives a half size of 1.5 each way.
        half = Vector3(radius * std::max({scale.x, scale.y, scale.z}));
        return true;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const float radius = capsule->GetRadius();
        const float height = capsule->GetHeight();
        const int axis = capsule->GetDirection();
        if (!std::isfinite(radius) || radius <= 0 || !std::isfinite(height) || height < 0 ||
            axis < 0 || axis > 2) {
            return false;
        }
        // The two axes across the capsule set its radius, the axis along it only its length. With
        // axis 1, radius 0.5, height 2 and scale (1, 3, 2), r is 0.5 * 2 = 1 and the half size is
        // (1, 3, 1). The max with r below keeps a capsule shorter than its own diameter from
        // becoming flatter than a sphere.
        const float r = radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        half = Vector3(r);
        half[axis] = std::max(r, height * scale[axis] * 0.5f);
        return true;
    }
    return false;
}

// The same box described with the local axis that points most nearly up as its +Y, so that
// AddBox's top face is the face on top even for a box turned on its side or upside down.
WorldBox Upright(const WorldBox& box) {
    // The matrix columns are the box's local axes in world space, so axes[i].y tells how far axis
    // i points up or down. The comparison is strict, so on a tie the lower axis wins.
    const glm::mat3 axes = glm::mat3_cast(box.rotation);
    int up = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::abs(axes[i].y) > std::abs(axes[up].y)) up = i;
    }
    // A cyclic relabelling keeps the frame right-handed; flipping Y then also flips X.
    const int x = (up + 2) % 3;
    // For up = 0 this gives x = 2 and z = 1: the new X, Y, Z are the old Z, X, Y.
    const int z = (up + 1) % 3;
    // Negating two axes is a half turn about the third, so the matrix stays a pure rotation, as
    // quat_cast needs. The half extents are only reordered, since a box is symmetric about its
    // centre.
    const float sign = axes[up].y < 0 ? -1.0f : 1.0f;
    WorldBox result = box;
    result.rotation =
        glm::normalize(glm::quat_cast(glm::mat3(axes[x] * sign, axes[up] * sign, axes[z])));
    result.halfExtents = Vector3(box.halfExtents[x], box.halfExtents[up], box.halfExtents[z]);
    return result;
}

}  // namespace

NavMeshSettings NavMeshBaker::GetSettings() const {
    NavMeshSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.maxClimb = maxClimb;
    settings.maxSlope = maxSlope;
    // Only NaN means unset; another value, even zero, is passed on as it is. Settings not assigned
    // here, such as minRegionArea, keep the defaults of NavMeshSettings.
    settings.cellSize = std::isnan(cellSize) ? NavMeshSettings::CellSizeFor(agentRadius) : cellSize;
    settings.cellHeight = cellHeight;
    settings.tileSize = tileSize;
    return settings;
}

NavMeshBuildInput NavMeshBaker::CollectInput(const Scene& scene) const {
    NavMeshBuildInput input;
    for (const Entity* root : scene.GetRootEntities()) {
        for (const Collider* collider : root->GetComponentsInChildren<Collider>()) {
            if (!collider->IsEnabled() || collider->IsDestroying() || collider->IsTrigger()) {
                continue;
            }
            // Layer 10 gives 0x400. The shift is defined only for layers 0 to 31.
            const std::uint32_t bit = 1u << collider->GetEntity().GetLayer();
            const bool walkable = (walkableLayers & bit) != 0;
            const bool obstacle = (obstacleLayers & bit) != 0;
            if (!walkable && !obstacle) continue;
            // Moving bodies change the floor plan at run time; the mesh is baked once.
            if (collider->GetAttachedRigidbody()) continue;

            const Transform& t = collider->GetTransform();
            WorldBox box;
            box.center = t.TransformPoint(collider->GetCenter());
            box.rotation = t.GetRotation();
            // The shape test has to run first, as it fills the half extents that IsFinite then
            // checks; finite fields can still overflow once scaled. The scale is taken as absolute
            // because a mirrored entity would otherwise yield negative half sizes.
            if (!ShapeHalfExtents(*collider, glm::abs(t.GetLossyScale()), box.halfExtents) ||
                !IsFinite(box.center) || !IsFinite(box.halfExtents) || !IsFinite(box.rotation)) {
                Log::Warning(fmt::format("{}: navigation mesh: the {} on \"{}\" has an invalid "
                                         "shape or pose; it is left out of the bake",
                                         scene.GetName(), collider->GetTypeName(),
                                         collider->GetEntity().GetPath()),
                             collider);
                continue;
            }
            // Needed before AddBox, which adds only the local +Y face of a walkable box: without
            // it a box lying on its side would offer a wall as its floor.
            box = Upright(box);
            if (walkable) {
                input.AddBox(box.center, box.halfExtents, box.rotation, NavSurface::Walkable);
            }
            // Not an else: a collider on both kinds of layer adds its top face as floor and all
            // six faces as obstacle, 14 triangles in all.
            if (obstacle) {
                input.AddBox(box.center, box.halfExtents, box.rotation, NavSurface::Obstacle);
            }
        }
    }
    return input;
}

bool NavMeshBaker::HasFloor(const NavMeshBuildInput& input, std::string& error) const {
    // Looks only at the surface tags, not at slope or size, so floor that is too steep still
    // passes here and is left to the bake.
    if (std::find(input.surfaces.begin(), input.surfaces.end(), NavSurface::Walkable) !=
        input.surfaces.end()) {
        return true;
    }
    error = fmt::format(
        "no walkable floor: no active, static, non-trigger collider on the walkable layers "
        "(mask {:#x})",
        walkableLayers);
    return false;
}

std::unique_ptr<NavMesh> NavMeshBaker::Bake(const Scene& scene, std::string& error) const {
    const NavMeshBuildInput input = CollectInput(scene);
    if (!HasFloor(input, error)) return nullptr;
    return NavMesh::Bake(input, GetSettings(), &error);
}

std::unique_ptr<NavMesh> NavMeshBaker::Bake(const Scene& scene, std::string& error,
                                            const NavMeshCache& cache) const {
    const NavMeshBuildInput input = CollectInput(scene);
    // Checked ahead of the cache, so a scene without floor gives the same error as the plain
    // overload and no file is touched.
    if (!HasFloor(input, error)) return nullptr;
    return cache.BakeOrLoad(input, GetSettings(), &error);
}

}  // namespace nw
