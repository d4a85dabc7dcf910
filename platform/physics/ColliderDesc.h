#pragma once
// Shape, filtering and placement of a collider.

#include <cstdint>

#include "platform/physics/BodyHandle.h"
#include "platform/physics/PhysicsPose.h"

namespace nw {

// Everything PhysicsWorld::AddCollider needs. A collider with a body moves with it; one without
// a body is static and placed in the world.
struct ColliderDesc {
    enum class Shape { Box, Sphere, Capsule };
    enum class Axis { X, Y, Z };

    Shape shape = Shape::Box;
    // Offset of the shape's centre in the collider's own frame.
    Vector3 center{0.0f};
    // Box: full edge lengths, each finite and >= 0.
    Vector3 size{1.0f};
    // Sphere and capsule: radius, finite and > 0.
    float radius = 0.5f;
    // Capsule: total height including both caps along axis; below 2 * radius it is a sphere.
    float height = 2.0f;
    // Capsule: the axis of the collider's frame its height runs along.
    Axis axis = Axis::Y;

    // Physics layer 0..31, filtered by the world's collision matrix and by query masks.
    int layer = 0;
    // A trigger reports overlaps (TriggerEvent) but never pushes anything.
    bool isTrigger = false;
    // A disabled collider takes part in nothing until enabled.
    bool enabled = true;
    // Caller's id reported by events and queries; should be unique among live colliders.
    std::uint64_t userId = 0;

    // Owning body, or an unset handle for a static collider.
    BodyHandle body;
    // Pose relative to the body's frame, or the world pose of a static collider.
    PhysicsPose pose;
};

}  // namespace nw
