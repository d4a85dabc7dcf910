/*
 * Counts the colliders on a pressure plate, and from that count drives the door's animator and the
 * plate's button. The enter and exit listeners change counted_ and standing together, and the door
 * reacts only when the count crosses requiredStanding. The button jumps to its on point but glides
 * back in a routine, which either crossing stops first. When something other than the player
 * completes the count, active turns false and both listeners ignore what follows, so the door
 * stays open.
 */
#include "game/switches/OneSwitchDoor.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/hacking/RemoteControlledObject.h"
#include "game/level/CameraFollow.h"
#include "game/level/Player.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/motion/CompactCouroutines.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace nw {

namespace {

constexpr float kReleaseDuration = 0.5f;
constexpr float kHandBackDelay = 1.5f;
constexpr float kCameraResetDuration = 0.5f;

}  // namespace

void OneSwitchDoor::OnEnable() {
    CustomTrigger* trigger = buttonTrigger.Get();
    if (!trigger) {
        Log::Error("OneSwitchDoor on \"" + GetEntity().GetPath() + "\" has no buttonTrigger.");
        return;
    }
    // The connections are kept so that OnDisable can drop exactly these two and leave other
    // listeners of the volume alone.
    enterConnection_ = trigger->OnEnter.Connect(this, [this](Collider* c) { OnEnter(c); });
    exitConnection_ = trigger->OnExit.Connect(this, [this](Collider* c) { OnExit(c); });
}

void OneSwitchDoor::Start() {
    if (requiredStanding < 1) {
        Log::Error(
            fmt::format("OneSwitchDoor on \"{}\": requiredStanding is {}, it must be at "
                        "least 1 (the door can never open).",
                        GetEntity().GetPath(), requiredStanding));
    }
}

void OneSwitchDoor::OnDisable() {
    enterConnection_.Disconnect();
    exitConnection_.Disconnect();
}

void OneSwitchDoor::OnEnter(Collider* col) {
    if (!active || !col) return;
    counted_.emplace_back(col);
    ++standing;
    // With requiredStanding 2, the first enter returns here, the second opens the door and a third
    // returns again, so trigger and sound come once per crossing.
    if (standing != requiredStanding) return;

    if (Animator* animator = doorAnimator.Get()) animator->SetTrigger("Open");
    SFXPlayer::Play(pressedSFX, false);
    Entity* button = buttonTrans.Get();
    Entity* onPoint = buttonOnPoint.Get();
    if (button && onPoint) {
        button->GetTransform().SetPosition(onPoint->GetTransform().GetPosition());
    }
    // A release glide still running would carry the button back toward its off point.
    StopRoutine(closingButtonEnum);

    // Only the collider that completes the count is tested; one that entered earlier does not lock
    // the plate, whatever its tag.
    if (col->GetEntity().CompareTag("Player")) return;

    // Anything else that presses the plate keeps it down for the rest of the level.
    active = false;
    // The vehicle is looked for on the direct parent of the collider's entity, not on that entity
    // itself or further up.
    Transform* parent = col->GetTransform().GetParent();
    RemoteControlledObject* vehicle =
        parent ? parent->GetEntity().GetComponent<RemoteControlledObject>() : nullptr;
    if (!vehicle) return;
    vehicle->DisableMoving();
    CompactCouroutines::StartCompactRoutine(*this, kHandBackDelay, 0, nullptr,
                                            [this] { GiveControlBack(); });
}

void OneSwitchDoor::OnExit(Collider* col) {
    if (!active || !col) return;
    // A body that entered while the plate was not listening was never counted.
    const auto it = std::find(counted_.begin(), counted_.end(), col);
    if (it == counted_.end()) return;
    counted_.erase(it);
    --standing;
    // Only the step from enough to too few closes: a second "Close" on a closed door would
    // replay the sound and stay pending in the animator, shutting the door again right after
    // its next opening.
    if (standing != requiredStanding - 1) return;

    if (Animator* animator = doorAnimator.Get()) animator->SetTrigger("Close");
    SFXPlayer::Play(releasedSFX, false);
    StopRoutine(closingButtonEnum);

    Entity* button = buttonTrans.Get();
    if (!button) return;
    const Vector3 start = button->GetTransform().GetPosition();
    auto place = [this, start](float t) {
        Entity* b = buttonTrans.Get();
        Entity* offPoint = buttonOffPoint.Get();
        if (!b || !offPoint) return;
        // The end is read at every step while start stays fixed, so the glide follows an off point
        // that moves. From height 0 to 2, t = 0.25 places the button at 0.5.
        const Vector3 end = offPoint->GetTransform().GetPosition();
        b->GetTransform().SetPosition(start + std::clamp(t, 0.0f, 1.0f) * (end - start));
    };
    closingButtonEnum = StartRoutine(CompactCouroutines::CompactRoutine(0, kReleaseDuration, place),
                                     "ReleaseButton");
}

// Runs after the delay, so the player and camera are looked up at that moment, and either is
// skipped if absent.
void OneSwitchDoor::GiveControlBack() {
    if (Player* player = GetEntity().GetScene().FindComponent<Player>()) player->ControlPlayer();
    if (CameraFollow* camera = CameraFollow::Instance.Get()) {
        camera->ResetDistance(kCameraResetDuration);
    }
}

}  // namespace nw
