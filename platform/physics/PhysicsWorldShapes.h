#pragma once
// Internal to platform/physics: the Bullet shapes of colliders and the shape measures the world
// needs (volume for mass sharing, distance for explosions).

#include <btBulletCollisionCommon.h>

#include <memory>

#include "platform/base/Math.h"
#include "platform/physics/ColliderDesc.h"

namespace nw::physics_detail {

// A box of these half extents (each at least a tiny minimum) with a margin that fits inside it.
std::unique_ptr<btBoxShape> MakeBox(const Vector3& halfExtents);
// The shape of a collider, in its own frame.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& desc);
// Volume of the collider's shape, by which a body's mass is shared among its colliders.
float Volume(const ColliderDesc& desc);
// Pose of the shape itself (the collider's frame shifted by its centre).
btTransform ShapeTransform(const ColliderDesc& desc);
// Distance from point to the collider's surface, 0 inside; shapeWorld is ShapeTransform in world.
float DistanceTo(const ColliderDesc& desc, const btTransform& shapeWorld, const btVector3& point);

}  // namespace nw::physics_detail
