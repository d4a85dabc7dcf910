#pragma once
// Initial state of a rigid body.

#include "platform/physics/PhysicsPose.h"

namespace nw {

// Everything PhysicsWorld::AddBody needs to create a body; colliders are attached afterwards.
struct BodyDesc {
    // World pose of the body's own frame (colliders are placed relative to it).
    PhysicsPose pose;
    // Mass in kilograms, finite and > 0 (kept while kinematic for a later switch back).
    float mass = 1.0f;
    // A kinematic body is moved only by SetPose/MoveBody, pushes dynamic bodies, feels no forces.
    bool isKinematic = false;
    // Whether the world's gravity accelerates the body.
    bool useGravity = true;
    Vector3 linearVelocity{0.0f};
    // Radians per second about world axes.
    Vector3 angularVelocity{0.0f};
    // Locks rotation about each world axis (a player body locks all three).
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    // Each step the linear velocity is multiplied by 1 / (1 + drag * dt); finite and >= 0.
    float drag = 0.0f;
    // The same for the angular velocity.
    float angularDrag = 0.05f;
};

}  // namespace nw
