#pragma once
// One collider hit by a ray of the Physics facade.

#include "platform/base/Math.h"

namespace nw {

class Collider;
class Entity;
class Rigidbody;

// Result of Physics::Raycast / RaycastAll in world space. The pointers are valid until the end
// of the frame (objects are destroyed only then); keep Ref handles to hold on to them longer.
struct RaycastHit {
    Vector3 point{0.0f};
    // Unit surface normal at point, facing the ray's origin side.
    Vector3 normal{0.0f};
    // Distance from the ray's origin to point.
    float distance = 0.0f;
    // The collider hit, never null in a reported hit.
    Collider* collider = nullptr;
    // The collider's own entity.
    Entity* entity = nullptr;
    // The Rigidbody the collider moves with, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
};

}  // namespace nw
