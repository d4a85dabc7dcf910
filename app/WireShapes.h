#pragma once
// Wire outlines of shapes as DebugDrawing lines: boxes, circles, diamonds and colliders.

#include "platform/base/Math.h"

namespace nw {

class Collider;
struct DebugDrawing;

// The twelve edges of the box of size around centre, in the space that world maps to the world.
void AddBoxWire(DebugDrawing& out, const Matrix4& world, const Vector3& centre, const Vector3& size,
                const Color& color);
// A flat diamond of half-width size around point, marking a waypoint.
void AddDiamond(DebugDrawing& out, const Vector3& point, float size, const Color& color);
// The collider's shape where the physics world has it: a box collider as its box, a sphere as
// three circles, a capsule as its two end circles joined.
void AddColliderWire(DebugDrawing& out, const Collider& collider, const Color& color);

}  // namespace nw
