#pragma once
// The camera rig: follows its target horizontally each physics step (its height never changes)
// and sets the camera's distance from the rig along the camera's line of sight.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class Camera;
class Entity;

class CameraFollow : public Component {
public:
    // The level's rig: the first one created that is still alive.
    static inline Ref<CameraFollow> Instance;

    // The camera moved by ChangeDistance (only its transform is used); the main camera when
    // left empty.
    Ref<Camera> mainCamera;
    // What the rig follows (the player, or a driven vehicle).
    Ref<Entity> targetToFollow;
    // Following rate: each step the rig covers followLerpSpeed * step of the horizontal gap.
    float followLerpSpeed = 0;
    // The camera's usual distance from the rig.
    float normalDistance = 22;

    // Places the camera at the rig's position minus its forward times d (keeping its
    // orientation).
    void ChangeDistance(float d);
    // targetToFollow = target.
    void ChangeTarget(Entity* target);
    // Eases the camera back to normalDistance over duration seconds (ease-out, power 2); a
    // duration of 0 sets it at once.
    void ResetDistance(float duration);
    // The current distance between the rig and the camera (0 without a camera).
    float GetDistance() const;

    // Becomes Instance unless a live rig holds it.
    void Awake() override;
    // Puts the camera at normalDistance.
    void Start() override;
    // Follows the target horizontally.
    void FixedUpdate() override;
};

}  // namespace nw
