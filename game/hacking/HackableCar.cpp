/*
 * Drives a car body to its end point after a successful hack, and listens for guards touching its
 * killer trigger for as long as the component is enabled, driving or not. HackAction starts the
 * wheels, sound and smoke, then hands over to C_Drive, which moves the body each frame and stops
 * wheels and smoke on arrival.
 */
#include "game/hacking/HackableCar.h"

#include "game/guards/Rotator.h"
#include "game/hacking/DeviceMotion.h"
#include "game/hacking/KillZone.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/SFXPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace nw {

void HackableCar::OnEnable() {
    Hackable::OnEnable();
    killZone_.Listen(*this, killerTrigger.Get(), [this](Collider* c) { HitEnemy(c); });
}

void HackableCar::OnDisable() {
    Hackable::OnDisable();
    killZone_.Stop();
}

void HackableCar::HitEnemy(Collider* other) {
    if (KillZone::KillGuard(other, *this)) device_detail::PlayRandomClip(carHitSFX, 0.3f);
}

void HackableCar::HackAction() {
    Hackable::HackAction();
    SetWheelsEnabled(true);
    SFXPlayer::Play(carSFX.Get(), 0.3f, 1, 0, 0, false);
    if (ParticleSystem* smoke = smokeVFX.Get()) smoke->Play();
    // With a short autoTurnOffDuration the car can be hacked again mid-drive; two routines would
    // then move one body.
    StopRoutine(drive_);
    drive_ = StartRoutine(C_Drive(), "C_Drive");
}

Routine HackableCar::C_Drive() {
    const float startTime = Time::GetTime();
    const float duration = durationToReachEnd;
    Rigidbody* body = car.Get();
    const Vector3 start = body ? body->GetPosition() : Vector3(0);
    while (Time::GetTime() < startTime + duration) {
        const float e = device_detail::EasedFraction(startTime, duration, Time::GetTime());
        body = car.Get();
        Entity* end = carEndPosition.Get();
        if (body && end) {
            // The start is fixed but the end is read each frame: at e = 0.25 from x 0, an end at 8
            // gives 2, and one moved to 12 gives 3.
            body->MovePosition(start + e * (end->GetTransform().GetPosition() - start));
        }
        co_await NextFrame{};
    }
    // The loop ends before a step at the full duration, so this lands the body exactly; with
    // duration 0 it is the whole move.
    body = car.Get();
    if (Entity* end = carEndPosition.Get(); body && end) {
        body->MovePosition(end->GetTransform().GetPosition());
    }
    if (ParticleSystem* smoke = smokeVFX.Get()) smoke->Stop();
    SetWheelsEnabled(false);
}

void HackableCar::SetWheelsEnabled(bool enabled) {
    for (const Ref<Rotator>& wheel : wheels) {
        if (Rotator* r = wheel.Get()) r->SetEnabled(enabled);
    }
}

}  // namespace nw
