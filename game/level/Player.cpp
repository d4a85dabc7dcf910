/*
 * Steers a character from stored joystick values. JoystickInput just records the value; Update
 * turns it into facing and animation and FixedUpdate into velocity, both while canMove is true.
 * Awake has to find the joystick before Start connects to it. A win, a failure and a death all
 * stop the player through SetCanMove(false), and a death during play also fails the level.
 */
#include "game/level/Player.h"

#include <algorithm>
#include <cmath>

#include "game/level/CameraFollow.h"
#include "kit/camera_ui/Joystick.h"
#include "kit/core/ProgressManager.h"
#include "kit/motion/CompactCouroutines.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace nw {

namespace {

// Joystick deflection on either axis below which the player counts as standing still.
constexpr float kMoveThreshold = 0.01f;

}  // namespace

const char* ToString(Player::AnimationStates state) {
    return state == Player::AnimationStates::RunDefault ? "RunDefault" : "IdleDefault";
}

Joystick* Player::GetJoystick() const {
    return joystick.Get();
}

void Player::Awake() {
    Joystick* found = GetEntity().GetScene().FindComponent<Joystick>();
    // The persistent scene is searched only when the player's own scene has no joystick. With
    // neither, joystick stays null and Start connects nothing.
    if (!found) found = Engine::Get().GetPersistentScene().FindComponent<Joystick>();
    joystick = found;
}

void Player::Start() {
    if (joystick) {
        joystickConnection_ =
            joystick->OnValueChange.Connect(this, [this](Vector3 v) { JoystickInput(v); });
    }
    canMove = true;
    animationState = AnimationStates::IdleDefault;
    // Unlike the joystick's connection, these two are not dropped in OnDisable.
    ProgressManager::OnLevelCompleted.AddListener(this, [this] { OnLevelCompleted(); });
    ProgressManager::OnLevelFailed.AddListener(this, [this] { OnLevelFailed(); });
}

void Player::OnDisable() {
    joystickConnection_.Disconnect();
}

void Player::SetCanMove(bool value) {
    // Cleared before the joystick is reset, so the zero reported by the reset arrives when the
    // player no longer acts on input. JoystickInput still stores that zero, so old input does not
    // move the player once canMove returns.
    canMove = value;
    if (!value && joystick) {
        joystick->Deactivate();
        joystick->Activate();
    }
}

void Player::ControlPlayer() {
    OnRemoteObjectReleased.Invoke();
    if (CameraFollow* rig = CameraFollow::Instance.Get()) rig->ChangeTarget(&GetEntity());
    // Set last, so it ends up true whatever the release listeners did.
    canMove = true;
}

void Player::Die(const std::string& killerID) {
    if (IsDead()) return;
    SetCanMove(false);
    Character::Die(killerID);
    // Runs after Character::Die, so the death has been handled before the level is failed.
    FailIfStillPlaying();
}

void Player::Die(const Transform& killer, const std::string& killerID, float explosionForce,
                 float explosionRadius, float upwardModifier) {
    if (IsDead()) return;
    SetCanMove(false);
    Character::Die(killer, killerID, explosionForce, explosionRadius, upwardModifier);
    FailIfStillPlaying();
}

void Player::FailIfStillPlaying() {
    // Guards, cameras and killer triggers fail the level before they kill the player; a death
    // from anything else (a turret aimed at the player) must not leave a running level with a
    // dead player in it.
    if (ProgressManager::IsLevelInPlay()) ProgressManager::FailCurrentLevel();
}

void Player::OnLevelCompleted() {
    SetCanMove(false);
    // With canMove false, Update no longer picks the animation and FixedUpdate no longer writes
    // the velocity, so both are settled here.
    CompactCouroutines::StartCompactRoutine(*this, 0.5f, 0.0f, nullptr, [this] {
        if (controlledRigidBody) controlledRigidBody->SetVelocity(Vector3(0));
        if (animationState != AnimationStates::IdleDefault) {
            SetAnimationState(AnimationStates::IdleDefault);
        }
    });
}

void Player::OnLevelFailed() {
    SetCanMove(false);
}

void Player::JoystickInput(const Vector3& input) {
    movement = input;
}

void Player::SetAnimationState(AnimationStates state) {
    if (state == animationState) return;
    animationState = state;
    if (animator) animator->SetTrigger(ToString(state));
}

void Player::Update() {
    // isMoving keeps its last value while canMove is false; readers must check GetCanMove too, as
    // Footsteps does.
    if (!canMove) return;
    // Each axis is tested alone, so (0.009, 0.009) counts as still. Passing the test also
    // guarantees a non-zero vector for the normalize below.
    if (std::abs(movement.x) > kMoveThreshold || std::abs(movement.y) > kMoveThreshold) {
        Transform& turned =
            controlledTransform ? controlledTransform->GetTransform() : GetTransform();
        const Quaternion target =
            LookRotation(glm::normalize(Vector3(movement.x, 0.0f, movement.y)), Vector3(0, 1, 0));
        // At a rotationSpeed of 15, a 0.02 s frame covers 0.3 of the remaining turn. A 0.1 s frame
        // would give 1.5 and overshoot, hence the cap at 1.
        const float t = std::min(rotationSpeed * Time::GetDeltaTime(), 1.0f);
        // The turn starts from the turned entity's own rotation: starting from another
        // entity's would hold a separate model part of the way toward the target for good.
        turned.SetRotation(glm::slerp(turned.GetRotation(), target, t));
        if (animationState != AnimationStates::RunDefault) {
            SetAnimationState(AnimationStates::RunDefault);
        }
        isMoving = true;
    } else {
        if (animationState != AnimationStates::IdleDefault) {
            SetAnimationState(AnimationStates::IdleDefault);
        }
        isMoving = false;
    }
}

void Player::FixedUpdate() {
    if (!canMove) return;
    const Vector3 planar(movement.x, 0.0f, movement.y);
    if (controlledRigidBody) {
        // This replaces the whole velocity, so vertical speed is reset to 0 on every step.
        // movementSpeed is not in units per second: 250 with a 0.02 s step gives 5 at full
        // deflection.
        controlledRigidBody->SetVelocity(planar * movementSpeed * Time::GetFixedDeltaTime());
    }
    if (animator) animator->SetFloat("MovementSpeed", glm::length(planar));
}

}  // namespace nw
