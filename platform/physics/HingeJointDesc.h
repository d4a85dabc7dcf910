#pragma once
// A hinge between two bodies.

#include "platform/base/Math.h"
#include "platform/physics/BodyHandle.h"

namespace nw {

// Joins two bodies at an anchor so that they only turn about one shared axis. The bodies' poses
// when the joint is added are its rest pose (angle 0).
struct HingeJointDesc {
    BodyHandle bodyA;
    // Unset: bodyA is hinged to the world.
    BodyHandle bodyB;
    // Anchor in bodyA's frame, and the matching point in bodyB's frame (world when unset).
    Vector3 anchorA{0.0f};
    Vector3 anchorB{0.0f};
    // Hinge axis in bodyA's frame, non-zero.
    Vector3 axisA{1.0f, 0.0f, 0.0f};
    // Limits in degrees of the turn from the rest pose about the axis, used when useLimits is set.
    bool useLimits = false;
    float lowerAngle = -90.0f;
    float upperAngle = 90.0f;
};

}  // namespace nw
