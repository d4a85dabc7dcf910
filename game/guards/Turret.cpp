#include "game/guards/Turret.h"

#include <string>

#include "game/guards/ZFieldOfView.h"
#include "game/level/Character.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/core/ProgressManager.h"
#include "kit/motion/CompactCouroutines.h"
#include "kit/motion/Yielders.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace nw {

namespace {

// Frames counted (after the cool-down) before a target check: the check is the next one.
constexpr int CheckFrames = 10;
// Seconds the head takes to turn onto a target.
constexpr float AimDuration = 0.5f;
// The head rests this long after a shot before it eases back, over RecoilReturnDuration.
constexpr float RecoilHold = 1.0f;
constexpr float RecoilReturnDuration = 0.5f;

}  // namespace

void Turret::Start() {
    if (Entity* h = head.Get()) headNormalLocalPos = h->GetTransform().GetLocalPosition();
    const std::string where = "Turret on \"" + GetEntity().GetPath() + "\": ";
    if (!head) Log::Error(where + "head is not set; the turret cannot aim");
    CustomTrigger* volume = targetsSeekerTrigger.Get();
    if (!volume) {
        if (seekingType == SeekingType::Trigger) {
            Log::Error(where + "targetsSeekerTrigger is not set; the turret finds no targets");
        }
        return;
    }
    targetConnection_ = volume->OnEnter.Connect(this, [this](Collider* c) { OnTargetEntered(c); });
}

void Turret::Update() {
    // After either outcome the turret looks for no one.
    if (!ProgressManager::IsLevelInPlay()) return;
    if (!readyToShoot || seekingType != SeekingType::Trigger) return;
    if (!(Time::GetTime() > lastShotTime + shotCooldown)) return;
    if (framesPassedSinceTargetCheck < CheckFrames) {
        ++framesPassedSinceTargetCheck;
        return;
    }
    if (!targetsInTrigger.empty()) StartRoutine(C_AimToShootTarget(), "C_AimToShootTarget");
    lastShotTime = Time::GetTime();
    framesPassedSinceTargetCheck = 0;
}

void Turret::Activate() {
    switch (curState) {
        case State::Deactive:
            SetAnimatorTrigger("Activate");
            SetSeekerActive(true);
            StopRoutine(warmingEnum_);
            warmingEnum_ = StartRoutine(C_WarmingUp(), "C_WarmingUp");
            curState = State::Friendly;
            break;
        case State::Friendly:
            SetSeekerActive(true);
            curState = State::Hostile;
            break;
        case State::Hostile:
            break;
    }
}

void Turret::Deactivate() {
    if (curState == State::Deactive) return;
    SetSeekerActive(false);
    SetAnimatorTrigger("Deactivate");
    readyToShoot = false;
    // Left running, a warm-up would make a switched-off turret ready again and an aim would
    // still shoot; and a turret left Friendly or Hostile could never warm up again.
    StopRoutine(warmingEnum_);
    StopRoutine("C_AimToShootTarget");
    aimTarget_ = nullptr;
    curState = State::Deactive;
}

void Turret::OnTargetEntered(Collider* collider) {
    if (!collider) return;
    if (Character* c = collider->GetEntity().GetComponent<Character>()) {
        targetsInTrigger.emplace_back(c);
    }
}

void Turret::SetSeekerActive(bool on) {
    Entity* volume = targetsSeekerTrigger ? &targetsSeekerTrigger->GetEntity() : nullptr;
    Entity* cone = targetsSeekerFoV ? &targetsSeekerFoV->GetEntity() : nullptr;
    const bool byVolume = seekingType == SeekingType::Trigger;
    if (volume) volume->SetActive(on && byVolume);
    if (cone) cone->SetActive(on && !byVolume);
}

void Turret::SetAnimatorTrigger(const char* name) {
    if (Animator* a = myAnimator.Get()) a->SetTrigger(name);
}

Routine Turret::C_WarmingUp() {
    co_await Yielders::GetWaitForSeconds(initialWarmingDuration);
    readyToShoot = true;
}

Routine Turret::C_AimToShootTarget() {
    if (targetsInTrigger.empty()) co_return;
    const Ref<Character> target = targetsInTrigger.front();
    targetsInTrigger.erase(targetsInTrigger.begin());
    // A character destroyed since it entered leaves nothing to aim at.
    if (!target) co_return;
    aimTarget_ = target;
    // Cleared however the aim ends: shot, or stopped with the routine.
    struct ClearAim {
        Ref<Character>& aim;
        ~ClearAim() { aim = nullptr; }
    } clearAim{aimTarget_};
    if (Entity* h = head.Get()) {
        const Quaternion from = h->GetTransform().GetRotation();
        const Ref<Entity> headRef = h;
        auto aim = [headRef, target, from](float t) {
            Entity* e = headRef.Get();
            if (!e || !target) return;
            Transform& ht = e->GetTransform();
            const Quaternion to =
                LookFrom(ht.GetPosition(), target->GetTransform().GetPosition(), from);
            ht.SetRotation(Slerp(from, to, t));
        };
        // Same name as this routine, so that Deactivate stops the turn with it.
        co_await StartRoutine(CompactCouroutines::CompactRoutine(0, AimDuration, aim),
                              "C_AimToShootTarget");
    }
    // The target may have been destroyed during the turn.
    Shoot(target.Get());
}

void Turret::Shoot(Character* target) {
    // An aim that was under way when the level got its outcome ends without a shot.
    if (!target || !ProgressManager::IsLevelInPlay()) return;
    Trace::Emit(trace_events::TurretShot,
                {{"turret", GetEntity().GetName()}, {"target", target->GetEntity().GetName()}});
    target->Die(GetTransform(), GetEntity().GetName(), bulletExplosionPower, bulletExplosionRadius,
                0.0f);
    SetAnimatorTrigger("Recoil");
    if (Entity* h = head.Get()) {
        Transform& ht = h->GetTransform();
        const Vector3 aim = ht.GetLocalRotation() * Vector3(0, 0, 1);
        ht.SetLocalPosition(headNormalLocalPos - aim * recoilPower);
    }
    // By name: the easing routine of an earlier recoil goes too.
    StopRoutine("C_Recoil");
    recoilEnum = StartRoutine(C_Recoil(), "C_Recoil");
    if (ParticleSystem* flash = muzzlePS.Get()) flash->Play();
    SFXPlayer::Play(gunShot.Get(), 1.0f, 1.0f, 0.0f, 0.0f, false);
}

Routine Turret::C_Recoil() {
    co_await Yielders::GetWaitForSeconds(RecoilHold);
    Entity* h = head.Get();
    if (!h) co_return;
    const Vector3 from = h->GetTransform().GetLocalPosition();
    const Vector3 to = headNormalLocalPos;
    const Ref<Entity> headRef = h;
    auto ease = [headRef, from, to](float t) {
        if (Entity* e = headRef.Get()) e->GetTransform().SetLocalPosition(Lerp(from, to, t));
    };
    co_await StartRoutine(CompactCouroutines::CompactRoutine(0, RecoilReturnDuration, ease),
                          "C_Recoil");
}

}  // namespace nw
