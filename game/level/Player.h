#pragma once
// The character steered by the joystick. Each frame it turns toward the joystick's direction and
// switches between its run and idle animations; each physics step it sets its body's velocity
// from the joystick. It stops when the level ends, when it dies and while a remote-controlled
// object is driven. It also carries the flag that allows one hack at a time.

#include <cstdint>

#include "game/level/Character.h"
#include "platform/base/Math.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Animator;
class Entity;
class Joystick;
class RemoteControlledObject;
class Rigidbody;

// Raised with the remote-controlled object that takes over the joystick.
using OnRemoteObjectControlledEvent = GameEventT<RemoteControlledObject*>;

class Player : public Character {
public:
    // The animation states; the names are also the animation controller's trigger names.
    enum class AnimationStates : std::int32_t { RunDefault = 0, IdleDefault = 1 };

    // Raised when control passes to a remote-controlled object.
    OnRemoteObjectControlledEvent OnRemoteObjectControlled;
    // Raised when control returns to the player.
    GameEvent OnRemoteObjectReleased;
    // The player's animations (triggers "RunDefault" and "IdleDefault", float "MovementSpeed").
    Ref<Animator> animator;
    // The entity turned toward the movement direction.
    Ref<Entity> controlledTransform;
    // The body moved by setting its velocity.
    Ref<Rigidbody> controlledRigidBody;
    // Velocity = joystick (x, 0, y) * movementSpeed * physics step.
    float movementSpeed = 0;
    // Turning rate: the fraction of the turn made per frame is rotationSpeed * frame time.
    float rotationSpeed = 15;

    // Joystick input moves the player.
    bool GetCanMove() const { return canMove; }
    // Stores value; false also resets the joystick (Deactivate, then Activate), which drops a
    // touch in progress and reports zero.
    void SetCanMove(bool value);
    // The last frame update found the joystick deflected.
    bool IsMoving() const { return isMoving; }
    // A hack is in progress anywhere in the level.
    bool IsCurrentlyHacking() const { return isCurrentlyHacking; }
    void SetCurrentlyHacking(bool value) { isCurrentlyHacking = value; }
    // The last joystick value (x right, y up; length at most 1).
    const Vector3& GetMovement() const { return movement; }
    // The last animation state sent to the controller.
    AnimationStates GetAnimationState() const { return animationState; }
    // The joystick the player listens to (the first one in the scene when it was created).
    Joystick* GetJoystick() const;

    // Control returns from a remote-controlled object: raises OnRemoteObjectReleased, points the
    // follow camera at the player and allows moving again (without resetting the joystick).
    void ControlPlayer();
    // Stops, then dies as a Character.
    void Die(const std::string& killerID) override;
    void Die(const Transform& killer, const std::string& killerID, float explosionForce,
             float explosionRadius, float upwardModifier) override;
    // OnLevelCompleted listener: stops; 0.5 s later zeroes the velocity and goes idle.
    void OnLevelCompleted();
    // OnLevelFailed listener: stops.
    void OnLevelFailed();
    // The joystick's value listener; stores the value whatever CanMove is.
    void JoystickInput(const Vector3& input);
    // Sets the controller trigger named after state, unless state is the current one.
    void SetAnimationState(AnimationStates state);

    // Finds the joystick.
    void Awake() override;
    // Listens to the joystick and to progression; allows moving.
    void Start() override;
    // Turning and animation.
    void Update() override;
    // Velocity and the "MovementSpeed" float.
    void FixedUpdate() override;
    // Stops listening to the joystick (for good).
    void OnDisable() override;

private:
    // Fails the level when the player died while it was still being played.
    void FailIfStillPlaying();
    friend void RegisterGameLevelTypes();

    bool isCurrentlyHacking = false;
    bool canMove = false;
    bool isMoving = false;
    Ref<Joystick> joystick;
    Vector3 movement{0};
    AnimationStates animationState = AnimationStates::IdleDefault;
    EventConnection joystickConnection_;
};

// The trigger name of an animation state ("RunDefault", "IdleDefault").
const char* ToString(Player::AnimationStates state);

}  // namespace nw
