/*
 * Runs a smashing cycle as two chained routines that share cycle_: C_MoveToEnd drives the smasher
 * out, crashes and waits, then starts C_MoveToStart, which brings it back and calls TurnOff. Start
 * must have recorded startPos before the way back can use it. The killer trigger's entity is
 * switched off at the crash and on again at the return.
 */
#include "game/hacking/HackableSmashingMachine.h"

#include "game/hacking/DeviceMotion.h"
#include "game/hacking/KillZone.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/motion/Yielders.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace nw {

void HackableSmashingMachine::OnEnable() {
    Hackable::OnEnable();
    killZone_.Listen(*this, killerTrigger.Get(), [this](Collider* c) { HitEnemy(c); });
}

void HackableSmashingMachine::OnDisable() {
    Hackable::OnDisable();
    killZone_.Stop();
}

void HackableSmashingMachine::Start() {
    Hackable::Start();
    if (Entity* s = smasher.Get()) startPos = s->GetTransform().GetPosition();
}

void HackableSmashingMachine::HitEnemy(Collider* other) {
    KillZone::KillGuard(other, *this);
}

void HackableSmashingMachine::HackAction() {
    Hackable::HackAction();
    // Stopping the running cycle first keeps two routines from moving the smasher at once.
    StopRoutine(cycle_);
    cycle_ = StartRoutine(C_MoveToEnd(), "C_MoveToEnd");
}

Routine HackableSmashingMachine::C_MoveToEnd() {
    const float startTime = Time::GetTime();
    const float duration = durationToReachEnd;
    const Vector3 start = smasher ? smasher->GetTransform().GetPosition() : Vector3(0);
    // A duration of 0 skips the loop, so the crash follows at once.
    while (Time::GetTime() < startTime + duration) {
        const float e = device_detail::EasedFraction(startTime, duration, Time::GetTime());
        if (smasher && endPosition) {
            // The end is read again each frame while start stays fixed, so a moving end point is
            // still met.
            const Vector3 end = endPosition->GetTransform().GetPosition();
            smasher->GetTransform().SetPosition(start + e * (end - start));
        }
        co_await NextFrame{};
    }
    SetKillerTriggerActive(false);
    // The last frame of the loop falls short of the full duration, so the smasher is placed
    // exactly on the end.
    if (smasher && endPosition) {
        smasher->GetTransform().SetPosition(endPosition->GetTransform().GetPosition());
    }
    SFXPlayer::Play(crashSFX.Get(), 0.3f, 1, 0, 0, false);
    if (ParticleSystem* smoke = smokeVFX.Get()) smoke->Play();
    co_await Yielders::GetWaitForSeconds(durationAtEnd);
    // Storing the new handle lets a later HackAction stop the way back too.
    cycle_ = StartRoutine(C_MoveToStart(), "C_MoveToStart");
}

Routine HackableSmashingMachine::C_MoveToStart() {
    const float startTime = Time::GetTime();
    const float duration = durationToReachStart;
    const Vector3 start = smasher ? smasher->GetTransform().GetPosition() : Vector3(0);
    while (Time::GetTime() < startTime + duration) {
        const float e = device_detail::EasedFraction(startTime, duration, Time::GetTime());
        if (smasher) smasher->GetTransform().SetPosition(start + e * (startPos - start));
        co_await NextFrame{};
    }
    SetKillerTriggerActive(true);
    if (smasher) smasher->GetTransform().SetPosition(startPos);
    TurnOff();
}

void HackableSmashingMachine::SetKillerTriggerActive(bool active) {
    if (CustomTrigger* zone = killerTrigger.Get()) zone->GetEntity().SetActive(active);
}

}  // namespace nw
