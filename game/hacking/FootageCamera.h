#pragma once
// A security camera. Its spot (the entity of its WaypointsPath) sweeps a loop of points and
// the camera body turns each frame to look at it. The watch volume (a CustomTrigger, usually
// riding on the spot) catches the player: once something it accepts has been inside for
// detectAfter seconds of real time, the camera stops, the level fails at once, and over 0.3 s
// the body swings onto the player while the spot slides under him; then it shoots him.
// MoveToNextPoint, bound in level data to a hack of the camera's console, slides the spot to
// one of two hack positions (alternately, the second one first), holds it there and then turns
// the console's Hackable off. Once the level has its outcome the camera catches nobody.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class AudioClip;
class Collider;
class CustomTrigger;
class Entity;
class Hackable;
class ParticleSystem;
class Player;
class WaypointsPath;

class FootageCamera : public Component {
public:
    // The console whose hack moves the spot; turned off when the hack move is over.
    Ref<Hackable> hackable;
    // Targets of the spot's hack moves: Two for the first, third, ...; One for the second, ...
    Ref<Entity> hackPositionOne;
    Ref<Entity> hackPositionTwo;
    // Speed of the spot's move to a hack position, world units per second (> 0).
    float lerpToHackPositionSpeed = 0;
    // After a hack move, hold remainHackedDuration seconds, then resume the sweep.
    bool autoRevertHack = false;
    float remainHackedDuration = 0;
    // Force and radius of the blast that throws the shot player's ragdoll.
    float explosionForce = 50;
    float explosionRadius = 2;
    // Shot sound and muzzle flash.
    Ref<AudioClip> shootSFX;
    Ref<ParticleSystem> shootVFX;
    // The part of the camera that turns (required).
    Ref<Entity> cameraBody;
    // The sweeping spot; its path moves the spot's own transform (required).
    Ref<WaypointsPath> cameraFOV;
    // The watch volume; its layer mask selects the player (required).
    Ref<CustomTrigger> trigger;
    // Seconds of continuous presence in the watch volume that trigger the shot.
    float detectAfter = 0;
    // The spot sweeps from the start, and again after an auto-reverted hack.
    bool autoTraverseWayPoints = false;

    // Switches the camera on (watching, the sweep restarted) or off (the sweep stopped).
    // Ignored once the level has its outcome, so a camera that caught the player stays in its
    // shot.
    void SetCameraState(bool value);
    // Stops the sweep and starts a hack move; a second call during a move runs a second move
    // beside the first.
    void MoveToNextPoint();

    // The hack move: slides the spot to the next hack position at lerpToHackPositionSpeed,
    // optionally holds it and resumes the sweep, then turns the console off.
    Routine C_MovingFOVToNextHackPosition();

    // The player found before the first frame, or nullptr.
    Player* GetPlayer() const;
    // The camera watches and follows its spot.
    bool IsActive() const { return isActive; }
    // Something accepted by the watch volume is inside it.
    bool IsDetectingPlayer() const { return detectingPlayer; }
    // Seconds spent in the watch volume so far.
    float GetCurDetectionTime() const { return curDetectionTime; }
    // Which hack position comes next: 0 is hackPositionTwo, otherwise hackPositionOne.
    int GetCurHackPosition() const { return curHackPosition; }
    // True once the camera has caught the player.
    bool HasCaughtPlayer() const { return caughtPlayer_; }

    // Listens to the watch volume.
    void OnEnable() override;
    // Stops listening to it.
    void OnDisable() override;
    // Resets the detection, finds the player and starts the sweep when asked to.
    void Start() override;
    // Detection timer, then the body follows the spot.
    void Update() override;

private:
    // The catch: swing and slide over 0.3 s, then sound, flash and the player's death.
    void ShootPlayer();
    void OnWatchEnter(Collider* collider);
    void OnWatchExit(Collider* collider);
    Entity* GetSpot() const;

    Ref<Player> player;
    bool isActive = false;
    bool detectingPlayer = false;
    float curDetectionTime = 0;
    std::int32_t curHackPosition = 0;
    bool caughtPlayer_ = false;
    EventConnection enterConnection_;
    EventConnection exitConnection_;
};

}  // namespace nw
