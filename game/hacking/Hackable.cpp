#include "game/hacking/Hackable.h"

#include "game/hacking/ClickableHackable.h"
#include "game/hacking/HackingUIPanel.h"
#include "game/hacking/HackingUIPanelManager.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/services/AnalyticsReporter.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/SFXPlayer.h"
#include "kit/core/ProgressManager.h"
#include "kit/motion/Yielders.h"
#include "platform/base/Log.h"
#include "platform/base/ScopeGuard.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace nw {

namespace {

// Frame times are sums of float steps; the hacking time counts as elapsed a hair early rather
// than one frame late.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

Player* Hackable::GetPlayer() const {
    return player.Get();
}

HackingUIPanel* Hackable::GetHackingUIPanel() const {
    return hackingUIPanel.Get();
}

CustomTrigger* Hackable::GetHackRangeTrigger() const {
    return hackRangeTrigger.Get();
}

ClickableHackable* Hackable::GetClickable() const {
    return hackClickableTrigger.Get();
}

void Hackable::TraceEvent(const char* event) const {
    Trace::Emit(event, {{"item", GetEntity().GetName()}});
}

void Hackable::SetClickableActive(bool active) {
    if (ClickableHackable* c = hackClickableTrigger.Get()) c->GetEntity().SetActive(active);
}

void Hackable::OnEnable() {
    CustomTrigger* range = hackRangeTrigger.Get();
    if (!range) {
        Log::Warning("Hackable on \"" + GetEntity().GetPath() + "\" has no hackRangeTrigger.");
    } else {
        enterConnection_ =
            range->OnEnter.Connect(this, [this](Collider* c) { OnHackingRangeEnter(c); });
        exitConnection_ =
            range->OnExit.Connect(this, [this](Collider* c) { OnHackingRangeExit(c); });
    }
    // Enabled again after a disable: the progression listeners removed then come back.
    if (HasStarted()) ListenToProgress();
}

void Hackable::Start() {
    player = GetEntity().GetScene().FindComponent<Player>();
    if (ClickableHackable* c = hackClickableTrigger.Get()) {
        c->SetHackable(this);
        c->GetEntity().SetActive(false);
    }
    ListenToProgress();
}

void Hackable::ListenToProgress() {
    if (completedConnection_.IsConnected()) return;
    completedConnection_ =
        ProgressManager::OnLevelCompleted.Connect(this, [this] { OnLevelCompleted(); });
    failedConnection_ = ProgressManager::OnLevelFailed.Connect(this, [this] { OnLevelFailed(); });
}

void Hackable::OnDisable() {
    // A hack running here was dropped before this call, when its routine was stopped.
    enterConnection_.Disconnect();
    exitConnection_.Disconnect();
    completedConnection_.Disconnect();
    failedConnection_.Disconnect();
}

void Hackable::DropHack() {
    if (Player* p = player.Get()) p->SetCurrentlyHacking(false);
    SFXPlayer::Stop(hackStartSFXID, 0);
    // Cut short by the level's outcome, the hack counts as cancelled; a device leaving play
    // (disabled or destroyed) takes its hack with it unreported.
    if (!ProgressManager::IsLevelInPlay()) TraceEvent(trace_events::HackCancelled);
}

void Hackable::AbandonHackAtLevelEnd() {
    StopRoutine("Hacking");  // drops a running hack
    ReleaseHackUIPanel();
}

void Hackable::DisplayHackUIPanel() {
    LevelManager* level = LevelManager::Instance.Get();
    if (!level || !level->IsLevelActive()) return;
    // An offer that stands keeps its panel; taking a second one would leave the first on
    // screen for good.
    if (hackingUIPanel) return;
    HackingUIPanelManager* manager = HackingUIPanelManager::Instance.Get();
    if (!manager) {
        Log::Error("Hackable on \"" + GetEntity().GetPath() +
                   "\" found no HackingUIPanelManager in the level.");
        return;
    }
    HackingUIPanel* panel = manager->GetHackingUIPanel();
    if (!panel) return;
    hackingUIPanel = panel;
    buttonConnection_ = panel->OnHackButtonPresed.Connect(this, [this] { Hack(); });
    const Entity* point = hackingUIPanelPoint.Get();
    panel->SetWorldPosition((point ? *point : GetEntity()).GetTransform().GetPosition());
    panel->DisplayHackBubble(itemName);
    SetClickableActive(true);
    StopRoutine("CheckToHackingUIPanel");
    TraceEvent(trace_events::HackOffered);
}

void Hackable::ReleaseHackUIPanel() {
    HackingUIPanel* panel = hackingUIPanel.Get();
    hackingUIPanel.Reset();
    if (!panel) return;
    buttonConnection_.Disconnect();
    panel->HideHackUI();
    if (HackingUIPanelManager* manager = HackingUIPanelManager::Instance.Get()) {
        manager->ReleaseHackingUIPanel(panel);
    }
}

void Hackable::OnHackingRangeEnter(Collider*) {
    playerInRange = true;
    if (!isHacked) DisplayHackUIPanel();
}

void Hackable::OnHackingRangeExit(Collider*) {
    playerInRange = false;
    SetClickableActive(false);
    ReleaseHackUIPanel();
}

void Hackable::OnLevelCompleted() {
    AbandonHackAtLevelEnd();
}

void Hackable::OnLevelFailed() {
    AbandonHackAtLevelEnd();
}

void Hackable::Hack() {
    Player* p = player.Get();
    // Without a player there is nobody to hold the lock, and a routine cannot run on a
    // disabled device; either way the lock must not be taken.
    if (!p || p->IsCurrentlyHacking() || !IsActiveAndEnabled()) return;
    // A level with an outcome is not hacked.
    if (!ProgressManager::IsLevelInPlay()) return;
    // A hack of this device still running (its lock released from level data) is dropped
    // first, so that its drop cannot release the new hack's lock or stop its sound.
    StopRoutine("Hacking");
    p->SetCurrentlyHacking(true);
    SetClickableActive(false);
    // Looped: the clip is shorter than most hacks and must sound for the whole of one; success,
    // cancel and disabling each stop it.
    hackStartSFXID = SFXPlayer::Play(hackInProgressSFX.Get(), 0.3f, 1, 0, 0, true);
    TraceEvent(trace_events::HackStarted);
    OnHackingStarted.Invoke();
    StartRoutine(Hacking(), "Hacking");
}

Routine Hackable::Hacking() {
    // Until it succeeds or is cancelled, a hack whose routine is stopped (by the level's
    // outcome, a disable or a destroy) is dropped: left set, the player's lock would keep
    // every device of the level from being hacked again.
    const Ref<Hackable> self(this);
    ScopeGuard dropWhenStopped([self] {
        if (Hackable* device = self.Get()) device->DropHack();
    });
    if (HackingUIPanel* panel = hackingUIPanel.Get()) panel->DisplayHackingProgress(hackingTime);
    const double startTime = Time::GetTimeExact();
    const float duration = hackingTime;
    while (true) {
        // Time first: a player who starts moving in the frame the time runs out still wins.
        if (Time::GetTimeExact() + kTimeTolerance >= startTime + duration) {
            dropWhenStopped.Dismiss();
            isHacked = true;
            TraceEvent(trace_events::Hacked);
            HackAction();
            OnHack.Invoke();
            if (Player* p = player.Get()) p->SetCurrentlyHacking(false);
            co_return;
        }
        const Player* p = player.Get();
        if (!p || !p->IsMoving()) {
            co_await NextFrame{};
            continue;
        }
        dropWhenStopped.Dismiss();
        if (Player* mover = player.Get()) mover->SetCurrentlyHacking(false);
        SFXPlayer::Stop(hackStartSFXID, 0);
        SFXPlayer::Play(hackFailSFX.Get(), 0.2f, 1, 0, 0, false);
        if (HackingUIPanel* panel = hackingUIPanel.Get()) panel->DisplayHackCanceled();
        ReleaseHackUIPanel();
        TraceEvent(trace_events::HackCancelled);
        StartRoutine(CheckToHackingUIPanel(), "CheckToHackingUIPanel");
        OnHackingCanceled.Invoke();
        co_return;
    }
}

void Hackable::HackAction() {
    SFXPlayer::Stop(hackStartSFXID, 0);
    SFXPlayer::Play(hackSuccessSFX.Get(), 0.2f, 1, 0, 0, false);
    SFXPlayer::Play(objectHackedSFX, false);
    if (HackingUIPanel* panel = hackingUIPanel.Get()) panel->DisplayHackSuccessful();
    ReleaseHackUIPanel();
    // By name, so that a device's own TurnOff runs.
    if (autoTurnOffDuration > 0) Invoke("TurnOff", autoTurnOffDuration);
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance.Get()) {
        reporter->ItemHacked(itemName);
    }
}

void Hackable::TurnOff() {
    isHacked = false;
    TraceEvent(trace_events::TurnedOff);
    if (playerInRange) DisplayHackUIPanel();
    SFXPlayer::Play(objectTurnedOffSFX, false);
    OnTurnedOff.Invoke();
}

Routine Hackable::CheckToHackingUIPanel() {
    co_await Yielders::GetWaitForSeconds(1);
    if (playerInRange && !hackingUIPanel) DisplayHackUIPanel();
}

void Hackable::CheckPlayerAndDisplayUI() {
    if (!isHacked && playerInRange) DisplayHackUIPanel();
}

void Hackable::DisableUIAndClickable() {
    SetClickableActive(false);
    ReleaseHackUIPanel();
}

}  // namespace nw
