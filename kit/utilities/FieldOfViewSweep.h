#pragma once
// The per-frame work of a vision cone, shared by the kit's and the game's ZFieldOfView: a fan
// of horizontal rays from the eye across the cone, the entities of the detectable layers that
// come into and go out of sight, and the flat fan mesh that shows the cone cut short by walls.
// What is drawn and what is seen come from the same rays.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastFanMemo.h"
#include "platform/physics/RaycastHit.h"

namespace nw {

class Entity;
class Mesh;
class Transform;

class FieldOfViewSweep {
public:
    // Degrees to radians, as the cone has always converted its ray angles.
    static constexpr float DegToRad = 0.017453292f;

    // What one sweep looks with.
    struct Settings {
        // Layers that stop sight and cut the drawn cone.
        std::uint32_t blocksVision = 0;
        // Layers of the entities that can be seen.
        std::uint32_t detectables = 0;
        // Mask of the first ray of each direction (normally blocksVision | detectables).
        std::uint32_t allDetectableLayers = 0;
        // Full opening angle, degrees.
        float fov = 90;
        // Sight range and length of the drawn rays, world units.
        float distance = 10;
        // Angular steps; rays + 1 rays are cast. At least 1.
        int rays = 20;
        // Degrees between neighbouring rays.
        float angleStep = 4.5f;
    };
    // Called with an entity coming into or going out of sight.
    using SightCallback = std::function<void(Entity&)>;

    // Yaw of a forward direction in degrees, clockwise from +Z seen from above, in [0, 360):
    // +Z gives 0, +X 90, -X 270. A tilted direction's angle includes the tilt.
    static float GetHeading(const Vector3& forward);
    // World direction of ray i (0 .. rays) of a cone with the given heading.
    static Vector3 GetRayDirection(float heading, const Settings& settings, int i);
    // The entity a ray hit stands for: the owner of the collider's body, else the collider's own
    // entity.
    static Entity* GetHitEntity(const RaycastHit& hit);

    // Runs one sweep from eye's world position. objectsInSight (the entities in sight after the
    // previous sweep) is updated to those seen now, in the order first met. onEnter is called
    // for an entity newly seen as soon as its ray is examined (once per sweep however many rays
    // hit it); onExit for each entity no longer seen, after every enter of the sweep. Entities
    // destroyed while in sight are dropped without an exit. mesh receives the fan in eye's
    // local space: vertices (rays + 2), zero uv, then triangles (3 * rays). settings.rays must be
    // at least 1.
    void Run(const Transform& eye, const Settings& settings,
             std::vector<Ref<Entity>>& objectsInSight, Mesh& mesh, const SightCallback& onEnter,
             const SightCallback& onExit);

private:
    // Kept between sweeps so that a sweep allocates no ray or vertex buffers.
    std::vector<Vector3> directions_;
    std::vector<Vector3> vertices_;
    // The eye's heading and the forward direction it was worked out from.
    bool headingKnown_ = false;
    Vector3 headingForward_{0.0f};
    float heading_ = 0;
    // What directions_ were made for.
    float lastHeading_ = 0;
    float lastFov_ = 0;
    float lastAngleStep_ = 0;
    // The fan's triangles for the present number of rays.
    std::vector<int> fanTriangles_;
    // Each ray's drawn length in this sweep.
    std::vector<float> lengths_;
    // What the last sweep left in its mesh, so that a sweep that would draw the same leaves
    // it be.
    struct Kept {
        const Mesh* mesh = nullptr;  // none: nothing kept
        std::uint64_t version = 0;   // the mesh's version after the sweep
        int rays = -1;
        Vector3 origin{0.0f};
        Matrix4 eyeToWorld{1.0f};
        std::vector<float> lengths;
    };
    Kept kept_;
    std::vector<std::optional<RaycastHit>> hits_;
    // What the world keeps of this cone's last fan.
    RaycastFanMemo fanMemo_;
    std::vector<Entity*> seen_;
};

}  // namespace nw
