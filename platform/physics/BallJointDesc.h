#pragma once
// A ball-and-socket joint between two bodies, optionally cone-limited.

#include "platform/base/Math.h"
#include "platform/physics/BodyHandle.h"

namespace nw {

// Joins two bodies at an anchor; they turn freely unless swing or twist limits are given. The
// bodies' poses when the joint is added are its rest pose.
struct BallJointDesc {
    BodyHandle bodyA;
    // Unset: bodyA is joined to the world.
    BodyHandle bodyB;
    // Anchor in bodyA's frame, and the matching point in bodyB's frame (world when unset).
    Vector3 anchorA{0.0f};
    Vector3 anchorB{0.0f};
    // Twist axis in bodyA's frame, non-zero; the swing is measured away from it.
    Vector3 twistAxisA{0.0f, 1.0f, 0.0f};
    // Largest swing in degrees from the rest pose; 180 or more leaves the swing free.
    float swingLimit = 180.0f;
    // Largest turn in degrees about the twist axis; 180 or more leaves the twist free.
    float twistLimit = 180.0f;
};

}  // namespace nw
