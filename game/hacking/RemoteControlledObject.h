#pragma once
// A vehicle the player drives after hacking it. While driven, the player stands still, the
// joystick steers the vehicle (turning its body each frame and setting its body's velocity each
// physics step), the follow camera follows it and zooms with its distance to a point of
// interest, and the engine plays its start, loop and stop clips. Anything entering its hit
// zone sets off its explosive load: characters of the chosen layers within the blast die, the
// vehicle breaks apart and, 2.05 s later, control goes back to the player.

#include <cstdint>
#include <string>
#include <vector>

#include "kit/utilities/FloatRange.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class AudioClip;
class AudioSource;
class Camera;
class Collider;
class CustomTrigger;
class Entity;
class Hackable;
class Joystick;
class ParticleSystem;
class Player;
class Rigidbody;
class Rotator;

class RemoteControlledObject : public Component {
public:
    // The vehicle's hackable; the Hackable on this entity when left empty.
    Ref<Hackable> hackable;
    // The wheels, spinning only while the engine runs.
    std::vector<Ref<Rotator>> wheels;
    // The point whose distance to the vehicle sets the camera distance.
    Ref<Entity> pointOfInterest;
    // Vehicle-to-point distances mapped onto camDistanceRange (Min must differ from Max).
    FloatRange carDistanceRange;
    // The camera distances the mapping yields, and its clamp.
    FloatRange camDistanceRange;
    // The hit zone: any accepted collider entering it sets off the explosion.
    Ref<CustomTrigger> enemiesTrigger;
    // The pieces that fly apart when the vehicle breaks; each carries a collider.
    std::vector<Ref<Rigidbody>> carParts;
    // Centre of the blast, and the killer passed to the victims.
    Ref<Entity> explosionPosition;
    // The explosive load, hidden when it goes off.
    Ref<Entity> TNTObject;
    // Blast applied to the pieces.
    float partsExplosionForce = 0;
    float partsExplosionRadius = 0;
    float partsExplosionUpwardModifier = 0;
    // Blast passed to the killed characters; the radius is also the reach of the kill search.
    float enemiesExplosionForce = 0;
    float enemiesExplosionRadius = 0;
    float enemiesExplosionUpwardModifier = 0;
    // Layers searched for victims (bit n accepts layer n).
    std::uint32_t layersToExplode = 0;
    // The blast effect.
    Ref<ParticleSystem> explosionVFX;
    // Plays the engine clips.
    Ref<AudioSource> carEngineAudioSource;
    // The blast sound.
    Ref<AudioClip> explosionSFX;
    // Engine start, played once when the vehicle starts moving.
    Ref<AudioClip> carStartSFX;
    // Engine loop, played looped after the start clip has ended.
    Ref<AudioClip> carLoopSFX;
    // Engine stop, played once when the vehicle stops.
    Ref<AudioClip> carEndSFX;
    // The body that is turned and followed by the camera.
    Ref<Entity> controlledTransform;
    // The body that is moved.
    Ref<Rigidbody> controlledRigidBody;
    // Velocity = joystick (x, 0, y) * movementSpeed * physics step.
    float movementSpeed = 0;
    // Turning rate: the fraction of the turn made per frame is rotationSpeed * frame time.
    float rotationSpeed = 15;
    // The scene's joystick (found before the first frame).
    Ref<Joystick> zJoystick;
    // The colliders of carParts, index-aligned (collected before the first frame).
    std::vector<Ref<Collider>> colliders;
    // The player is driving the vehicle.
    bool canMove = false;
    // The stick was off centre in the last frame.
    bool isMoving = false;
    // The last joystick value.
    Vector3 movement{0};
    // The main camera (found before the first frame).
    Ref<Camera> cam;
    // The level's player (found before the first frame).
    Ref<Player> player;
    // 0 engine stopped, 1 engine running.
    std::int32_t carEngineState = 0;

    // Takes the vehicle over: raises the player's OnRemoteObjectControlled with this vehicle,
    // starts driving, stops the player and points the follow camera at controlledTransform.
    // Bound to the hackable's OnHack in level data. Refused (with a warning) once spent.
    void ControlObject();
    // Stops the vehicle for good (wheels, body, engine, isMoving); control is not handed back
    // here: the caller does that.
    void DisableMoving();
    // The stick was off centre in the last frame update.
    bool IsMoving() const { return isMoving; }
    // (value - from1) / (to1 - from1) * (to2 - from2) + from2, not clamped; from1 == to1 is the
    // caller's to avoid.
    static float Remap(float value, float from1, float to1, float from2, float to2);
    // True once the vehicle has exploded (later hits are ignored).
    bool IsExploded() const { return exploded_; }
    // True once the vehicle has exploded or been stopped; it cannot be taken over again.
    bool IsSpent() const { return exploded_ || stopped_; }

    // Joystick listener: stores the value in movement, driven or not.
    void JoystickInput(const Vector3& input);
    // Enables or disables every wheel's Rotator.
    void SetWheels(bool value);
    // Breaks the vehicle: stops driving, the body goes kinematic and its collider off, and
    // the parts turn dynamic and fly apart from explosionPosition.
    void Die();
    // Hit-zone listener: while driven, sets off the explosion (once) and hands control back
    // to the player 2.05 s later. The player is never one of the victims.
    void OnTargetHit(Collider* other);
    // Another vehicle was taken over: this one withdraws its hack offer.
    void OnItemControlled(RemoteControlledObject* obj);
    // Control came back to the player: this vehicle offers its hack again where it can.
    void OnItemReleased();

    // Listens to the hit zone.
    void OnEnable() override;
    // Stops listening to the hit zone, the player's events and the joystick.
    void OnDisable() override;
    // Finds the player, joystick, hackable and camera, and collects the parts' colliders.
    void Start() override;
    // Turning, engine sounds and camera distance while driven.
    void Update() override;
    // Velocity while driven.
    void FixedUpdate() override;

private:
    // The camera distance for the current vehicle-to-point distance (camMin, with one error
    // line, when carDistanceRange is empty).
    float ComputeCameraDistance();
    void PlayEngineClip(AudioClip* clip, bool loop);
    void StopListeningToPlayerAndJoystick();

    EventConnection hitConnection_;
    EventConnection controlledConnection_;
    EventConnection releasedConnection_;
    EventConnection joystickConnection_;
    bool exploded_ = false;
    bool stopped_ = false;
    bool rangeErrorLogged_ = false;
};

}  // namespace nw
