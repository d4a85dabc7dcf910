/*
 * Lets the joystick drive a vehicle in place of the player until it explodes or is stopped. Start
 * finds the player and the joystick and connects to them; ControlObject announces the takeover,
 * freezes the player and sets canMove, the flag that gates Update, FixedUpdate and OnTargetHit.
 * JoystickInput stores the stick, Update turns the vehicle and runs the engine sound and camera
 * distance, and FixedUpdate sets the velocity. A collider entering the hit zone leads through
 * OnTargetHit to the blast, then Die, then a timed return of control.
 */
#include "game/hacking/RemoteControlledObject.h"

#include <algorithm>
#include <cmath>

#include "game/guards/Rotator.h"
#include "game/hacking/Hackable.h"
#include "game/level/CameraFollow.h"
#include "game/level/Character.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/camera_ui/Joystick.h"
#include "kit/core/ProgressManager.h"
#include "kit/motion/CompactCouroutines.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace nw {

namespace {

// Stick deflection on either axis at or below which the stick counts as centred.
constexpr float kStickThreshold = 0.01f;
// The hand-back after a hit: the camera starts easing back after the delay, the player gets
// control at the end of the wait.
constexpr float kHandBackDelay = 0.05f;
constexpr float kHandBackWait = 2.0f;
constexpr float kResetDistanceDuration = 0.5f;
constexpr float kExplosionVolume = 0.4f;

}  // namespace

// Maps value linearly from one range to the other: 15 in 10 to 20 becomes 7 in 5 to 9. The result
// is not clamped, so 25 would give 11, and from1 must differ from to1 or the division is by zero.
float RemoteControlledObject::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

void RemoteControlledObject::OnEnable() {
    if (CustomTrigger* zone = enemiesTrigger.Get()) {
        hitConnection_ = zone->OnEnter.Connect(this, [this](Collider* c) { OnTargetHit(c); });
    }
}

void RemoteControlledObject::OnDisable() {
    hitConnection_.Disconnect();
    StopListeningToPlayerAndJoystick();
}

void RemoteControlledObject::StopListeningToPlayerAndJoystick() {
    controlledConnection_.Disconnect();
    releasedConnection_.Disconnect();
    joystickConnection_.Disconnect();
}

void RemoteControlledObject::Start() {
    player = GetEntity().GetScene().FindComponent<Player>();
    if (Player* p = player.Get()) {
        controlledConnection_ = p->OnRemoteObjectControlled.Connect(
            this, [this](RemoteControlledObject* obj) { OnItemControlled(obj); });
        releasedConnection_ = p->OnRemoteObjectReleased.Connect(this, [this] { OnItemReleased(); });
    } else {
        Log::Warning("RemoteControlledObject on \"" + GetEntity().GetPath() +
                         "\" found no Player in the scene; it cannot be taken over.",
                     this);
    }

    // The joystick canvas may live in the scene or among the persistent entities.
    Joystick* joystick = GetEntity().GetScene().FindComponent<Joystick>();
    if (!joystick) joystick = Engine::Get().GetPersistentScene().FindComponent<Joystick>();
    zJoystick = joystick;

    // A reference set in level data wins; otherwise the Hackable on this entity is used.
    if (!hackable) hackable = GetEntity().GetComponent<Hackable>();
    if (!hackable) {
        Log::Error("Hackable Null Reference!, please reference the hackable script for this object",
                   this);
    }
    if (Joystick* j = zJoystick.Get()) {
        joystickConnection_ =
            j->OnValueChange.Connect(this, [this](Vector3 v) { JoystickInput(v); });
    }
    // The object starts parked, and stick input moves nothing until ControlObject runs.
    canMove = false;
    cam = Camera::GetMain();

    colliders.clear();
    for (const Ref<Rigidbody>& part : carParts) {
        Rigidbody* body = part.Get();
        Collider* collider = body ? body->GetEntity().GetComponent<Collider>() : nullptr;
        if (body && !collider) {
            Log::Error("RemoteControlledObject on \"" + GetEntity().GetPath() + "\": car part \"" +
                           body->GetEntity().GetPath() + "\" has no collider.",
                       this);
        }
        // Kept index-aligned with carParts even when a collider is missing.
        colliders.emplace_back(collider);
    }

    if (!controlledTransform || !controlledRigidBody) {
        Log::Warning("RemoteControlledObject on \"" + GetEntity().GetPath() +
                         "\" needs controlledTransform and controlledRigidBody to drive.",
                     this);
    }
}

void RemoteControlledObject::ControlObject() {
    // A spent object is turned away before the event is raised, so neither the player nor the
    // camera changes.
    if (IsSpent()) {
        Log::Warning("RemoteControlledObject on \"" + GetEntity().GetPath() +
                         "\" is spent and cannot be taken over again.",
                     this);
        return;
    }
    Player* p = player.Get();
    // The event reaches this object as well as the others listening to the same player;
    // OnItemControlled tells them apart by the pointer it carries.
    if (p) p->OnRemoteObjectControlled.Invoke(this);
    canMove = true;
    if (p) p->SetCanMove(false);
    if (CameraFollow* rig = CameraFollow::Instance.Get())
        rig->ChangeTarget(controlledTransform.Get());
}

// While one object is driven, the others withdraw their hack offer; OnItemReleased lets them check
// again whether to show it.
void RemoteControlledObject::OnItemControlled(RemoteControlledObject* obj) {
    if (obj == this) return;
    if (Hackable* h = hackable.Get()) h->DisableUIAndClickable();
}

void RemoteControlledObject::OnItemReleased() {
    if (Hackable* h = hackable.Get()) h->CheckPlayerAndDisplayUI();
}

void RemoteControlledObject::JoystickInput(const Vector3& input) {
    // The value is kept until the next stick event, so Update and FixedUpdate go on using it in
    // between.
    movement = input;
}

void RemoteControlledObject::SetWheels(bool value) {
    for (const Ref<Rotator>& wheel : wheels) {
        if (Rotator* r = wheel.Get()) r->SetEnabled(value);
    }
}

void RemoteControlledObject::PlayEngineClip(AudioClip* clip, bool loop) {
    AudioSource* source = carEngineAudioSource.Get();
    if (!source) return;
    source->SetClip(clip);
    source->SetLoop(loop);
    // A null clip stops the source, so a missing start or end sound gives silence instead of
    // leaving the previous clip running.
    if (clip) {
        source->Play();
    } else {
        source->Stop();
    }
}

void RemoteControlledObject::Update() {
    if (!canMove) return;
    // This test also keeps a zero vector away from normalize below, which would give an invalid
    // direction.
    if (std::abs(movement.x) > kStickThreshold || std::abs(movement.y) > kStickThreshold) {
        if (Entity* body = controlledTransform.Get()) {
            Transform& turned = body->GetTransform();
            // Stick x and y become world x and z, so the vehicle turns about the vertical axis and
            // ignores the camera's heading.
            const Quaternion target = LookRotation(
                glm::normalize(Vector3(movement.x, 0.0f, movement.y)), Vector3(0, 1, 0));
            // Past a factor of 1 the interpolation would overshoot the target.
            const float t = std::clamp(rotationSpeed * Time::GetDeltaTime(), 0.0f, 1.0f);
            // With rotationSpeed 5 and a frame of 0.02 s, t is 0.1: each frame closes a tenth of
            // the remaining angle, so the turn slows as it nears the target.
            turned.SetRotation(glm::slerp(turned.GetRotation(), target, t));
        }
        AudioSource* source = carEngineAudioSource.Get();
        // State 1 means the engine has been started. The start clip does not loop, so once it has
        // run out the source is silent and the loop clip takes over; that one keeps playing, so
        // this branch then stays idle.
        if (carEngineState == 1 && !(source && source->IsPlaying())) {
            PlayEngineClip(carLoopSFX.Get(), true);
        }
        // Only the change from 0 to 1 plays the start clip and turns the wheels on; holding the
        // stick does not restart it.
        if (carEngineState == 0) {
            carEngineState = 1;
            PlayEngineClip(carStartSFX.Get(), false);
            SetWheels(true);
        }
        isMoving = true;
    } else {
        isMoving = false;
        // The end clip plays once per stop, since the state is back at 0 on the next frame.
        if (carEngineState != 0) {
            carEngineState = 0;
            PlayEngineClip(carEndSFX.Get(), false);
            SetWheels(false);
        }
    }
    // The distance is updated with the stick centred too, as long as the object is under control.
    if (CameraFollow* rig = CameraFollow::Instance.Get()) {
        if (controlledTransform && pointOfInterest) rig->ChangeDistance(ComputeCameraDistance());
    }
}

// Both controlledTransform and pointOfInterest must be set, as they are used unchecked here;
// Update tests them before the call.
float RemoteControlledObject::ComputeCameraDistance() {
    // The clamp needs its bounds in order, so a range written backwards is sorted here. Remap
    // still gets the range as written, which lets Min larger than Max bring the camera closer as
    // the distance grows.
    const float camMin = std::min(camDistanceRange.Min, camDistanceRange.Max);
    const float camMax = std::max(camDistanceRange.Min, camDistanceRange.Max);
    if (carDistanceRange.Min == carDistanceRange.Max) {
        // An empty range would divide by zero; the nearest camera distance is the safe view.
        if (!rangeErrorLogged_) {
            // Update asks for the distance each frame, so the flag keeps the error to one message
            // per object.
            rangeErrorLogged_ = true;
            Log::Error("RemoteControlledObject on \"" + GetEntity().GetPath() +
                           "\": carDistanceRange needs different Min and Max; the camera stays "
                           "at camDistanceRange.Min.",
                       this);
        }
        return camDistanceRange.Min;
    }
    const float d = glm::distance(controlledTransform->GetTransform().GetPosition(),
                                  pointOfInterest->GetTransform().GetPosition());
    const float mapped = Remap(d, carDistanceRange.Min, carDistanceRange.Max, camDistanceRange.Min,
                               camDistanceRange.Max);
    // With a car range of 10 to 30 and a camera range of 8 to 16, a distance of 20 gives 12, while
    // 50 maps to 24 and is cut to 16.
    return std::clamp(mapped, camMin, camMax);
}

void RemoteControlledObject::FixedUpdate() {
    if (!canMove) return;
    Rigidbody* body = controlledRigidBody.Get();
    if (!body) return;
    const float t = Time::GetFixedDeltaTime();
    // The speed is scaled by the fixed step: movementSpeed 500 with a step of 0.02 gives 10 units
    // per second at full deflection. The vertical part is set to 0 on each step, so falling speed
    // does not build up while driving.
    body->SetVelocity(
        Vector3(movement.x * movementSpeed * t, 0.0f, movement.y * movementSpeed * t));
}

void RemoteControlledObject::OnTargetHit(Collider* other) {
    (void)other;
    // Only a driven vehicle goes off: a parked or stopped one would hand control back to the
    // player in the middle of someone else's drive, and pieces flying through the zone after
    // the blast must not set it off twice. A level with its outcome sees no blast, so no
    // hand-back either.
    if (!canMove || exploded_ || !ProgressManager::IsLevelInPlay()) return;
    // Set before the effects and the deaths, so a further hit raised during them returns at the
    // check above.
    exploded_ = true;

    if (Entity* tnt = TNTObject.Get()) tnt->SetActive(false);
    if (AudioSource* source = carEngineAudioSource.Get()) source->Stop();
    if (ParticleSystem* vfx = explosionVFX.Get()) vfx->Play();
    SFXPlayer::Play(explosionSFX.Get(), kExplosionVolume, 1, 0, 0, false);

    // The blast starts from explosionPosition, else from the driven body, else from this entity.
    const Transform& blast = explosionPosition     ? explosionPosition->GetTransform()
                             : controlledTransform ? controlledTransform->GetTransform()
                                                   : GetTransform();
    const std::string killerID = GetEntity().GetName();
    for (Collider* hit :
         Physics::OverlapSphere(blast.GetPosition(), enemiesExplosionRadius, layersToExplode)) {
        // The Character must sit on the same entity as the collider that was hit; other colliders
        // in range are passed over.
        Character* victim = hit->GetEntity().GetComponent<Character>();
        // The player steering from afar is never a victim: the blast must not fail the level.
        if (!victim || dynamic_cast<Player*>(victim)) continue;
        victim->Die(blast, killerID, enemiesExplosionForce, enemiesExplosionRadius,
                    enemiesExplosionUpwardModifier);
    }

    // Clears canMove, so driving has ended before the hand-back below begins.
    Die();

    // Die returns nothing to the player; control comes back through the last callback, which reads
    // the player reference again when it fires, so a player gone by then is skipped.
    CompactCouroutines::StartCompactRoutine(
        *this, kHandBackDelay, kHandBackWait, nullptr,
        [] {
            if (CameraFollow* rig = CameraFollow::Instance.Get()) {
                rig->ResetDistance(kResetDistanceDuration);
            }
        },
        [this] {
            if (Player* p = player.Get()) p->ControlPlayer();
        });
}

// Turns the vehicle into loose wreckage: the driven body is frozen and each part becomes a free
// body thrown outwards.
void RemoteControlledObject::Die() {
    canMove = false;
    isMoving = false;
    SetWheels(false);
    if (Entity* body = controlledTransform.Get()) {
        // The shell goes first, so the parts, whose colliders come on below, do not collide with
        // it.
        if (Collider* shell = body->GetComponent<Collider>()) shell->SetEnabled(false);
    }
    if (Rigidbody* body = controlledRigidBody.Get()) body->SetIsKinematic(true);
    const Vector3 centre = explosionPosition ? explosionPosition->GetTransform().GetPosition()
                                             : GetTransform().GetPosition();
    for (std::size_t i = 0; i < carParts.size(); ++i) {
        Rigidbody* part = carParts[i].Get();
        if (!part) continue;
        // A kinematic body ignores forces, so this must come before AddExplosionForce.
        part->SetIsKinematic(false);
        // The colliders list is filled in Start, so before that it is empty and the parts fly
        // without this step.
        if (i < colliders.size()) {
            if (Collider* c = colliders[i].Get()) c->SetEnabled(true);
        }
        part->AddExplosionForce(partsExplosionForce, centre, partsExplosionRadius,
                                partsExplosionUpwardModifier, ForceMode::Impulse);
    }
}

// Stops the vehicle without a blast: the parts stay attached, and with canMove false OnTargetHit
// ignores later hits. It does not give control back to the player, which is left to the caller.
void RemoteControlledObject::DisableMoving() {
    canMove = false;
    isMoving = false;
    stopped_ = true;
    SetWheels(false);
    if (Rigidbody* body = controlledRigidBody.Get()) body->SetIsKinematic(true);
    if (AudioSource* source = carEngineAudioSource.Get()) source->Stop();
}

}  // namespace nw
