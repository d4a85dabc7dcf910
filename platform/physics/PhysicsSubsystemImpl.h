#pragma once
// Pose helpers shared by the physics subsystem's bookkeeping and its step. Internal to this
// folder.

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsPose.h"

namespace nw::physics_poses {

// Transforms re-derive world values through their parents, so a pose written to a child entity
// reads back with rounding; smaller differences than these are not a move.
constexpr float PositionTolerance = 1.0e-4f;
constexpr float RotationDotTolerance = 1.0e-6f;

inline PhysicsPose PoseOf(const Transform& t) {
    return PhysicsPose{t.GetPosition(), t.GetRotation()};
}

// pose expressed in the frame of frame.
inline PhysicsPose Relative(const PhysicsPose& frame, const PhysicsPose& pose) {
    const Quaternion inverse = glm::inverse(frame.rotation);
    return PhysicsPose{inverse * (pose.position - frame.position), inverse * pose.rotation};
}

inline bool SamePose(const PhysicsPose& a, const PhysicsPose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

inline bool NearPose(const PhysicsPose& a, const PhysicsPose& b) {
    if (glm::length(a.position - b.position) > PositionTolerance) return false;
    return std::abs(glm::dot(a.rotation, b.rotation)) >= 1.0f - RotationDotTolerance;
}

}  // namespace nw::physics_poses
