#pragma once
// The camera rig: follows its target horizontally each physics step (its height never changes)
// and sets the camera's distance from the rig along the camera's line of sight. The rig can
// frame the way ahead: it then keeps a point ahead of the target, so that the target sits at
// targetScreenHeight of the screen, and with a laneWidth it backs the camera off until that
// many world units span the screen's width at the target. Given the level's floor as its area,
// the rig keeps the lane's width over the floor instead of showing the void beside it.

#include "platform/base/Math.h"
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
    // The camera's usual distance from the rig (worked out at Start from laneWidth when set).
    float normalDistance = 22;
    // World units across the screen's width at the target; 0 keeps normalDistance.
    float laneWidth = 0;
    // Where the target sits on the screen, as a share of its height from the bottom (0.5 is
    // the middle: the rig is on the target).
    float targetScreenHeight = 0.5f;
    // The level's floor (the world box of its renderer): the rig's x stays where the lane's
    // width lies over the floor (the floor's middle when the lane is the wider), yet never so
    // far that the target comes nearer than a fifth of the lane to the screen's side. None, or
    // no laneWidth, leaves x free.
    Ref<Entity> area;
    // The rig's x for follow point x and target x, clamped for the area as above (x unchanged
    // without one).
    float ClampToArea(float x, float targetX) const;
    // The camera's distance at which laneWidth spans a screen of the given aspect (width over
    // height) at the target; normalDistance without a camera or a lane width.
    float GetLaneDistance(float aspect) const;
    // How far ahead of the target (along the camera's heading on the ground) the rig keeps,
    // at the camera's current distance.
    float GetLeadDistance() const;
    // Where the rig goes for target position t: t led ahead, at the rig's own height.
    Vector3 GetFollowPoint(const Vector3& t) const;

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
    // Works out normalDistance (with a lane width), puts the camera there and the rig on its
    // follow point.
    void Start() override;
    // Follows the target horizontally.
    void FixedUpdate() override;
};

}  // namespace nw
