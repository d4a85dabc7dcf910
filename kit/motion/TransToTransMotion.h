#pragma once
// A cyclic motion between two transforms: position, local scale and rotation, each optional.
// Both transforms are read afresh at every step, so a moving end point is followed.

#include "kit/motion/ObjectMotion.h"
#include "platform/core/Ref.h"

namespace nw {

class Entity;

class TransToTransMotion : public ObjectMotion {
public:
    // The start and the end of a cycle.
    Ref<Entity> pointA;
    Ref<Entity> pointB;
    // Which parts of the placement follow the motion.
    bool controlPosition = true;
    bool controlScale = true;
    bool controlRotation = true;

    // Moves to pointA's position, then plays when playWhenEnabled.
    void OnEnable() override;
    // With from/to = pointA/pointB (swapped when inverted) and t clamped to 0..1: world
    // position and local scale blended linearly, world rotation spherically. Nothing
    // without both points.
    void ApplyMotion(float t, bool inverted) override;
};

}  // namespace nw
