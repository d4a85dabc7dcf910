#pragma once
// A device the player can hack. While the player is inside its hack range (a CustomTrigger)
// and the level is active, it holds a hacking panel from the level's pool showing "Hack "
// and its name. The panel's button starts the hack: the player must stand still for
// hackingTime while the bar fills; moving cancels it and the hack is offered again a second
// later while the player stays in range. On success the device runs HackAction (devices
// override it) and may turn itself off after autoTurnOffDuration. One hack runs at a time in
// the level: the lock is the player's hacking flag. A hack still running when the level gets
// its outcome is dropped without its action.

#include <string>

#include "kit/audio/SFXClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class ClickableHackable;
class Collider;
class CustomTrigger;
class Entity;
class HackingUIPanel;
class Player;

class Hackable : public Component {
public:
    // Raised after the device's action when a hack succeeds.
    GameEvent OnHack;
    // Raised when the device is turned off.
    GameEvent OnTurnedOff;
    // Raised when a hack starts.
    GameEvent OnHackingStarted;
    // Raised when a hack is cancelled.
    GameEvent OnHackingCanceled;

    // Starts a hack unless one runs anywhere in the level: locks the player's hacking flag,
    // plays the in-progress sound and starts the routine "Hacking". The held panel's button
    // calls it.
    void Hack();
    // Offers the hack again when the device is not hacked and the player is in range.
    void CheckPlayerAndDisplayUI();
    // Withdraws the offer: deactivates the clickable's entity and releases the panel.
    void DisableUIAndClickable();
    // Un-hacks the device; offers the hack again at once when the player is in range.
    virtual void TurnOff();

    // The display name shown in the bubble and reported to analytics.
    const std::string& GetItemName() const { return itemName; }
    float GetHackingTime() const { return hackingTime; }
    float GetAutoTurnOffDuration() const { return autoTurnOffDuration; }
    bool IsHacked() const { return isHacked; }
    bool IsPlayerInRange() const { return playerInRange; }
    // The level's player (found before the first frame), or nullptr.
    Player* GetPlayer() const;
    // The panel held while the hack is offered or runs, or nullptr.
    HackingUIPanel* GetHackingUIPanel() const;
    CustomTrigger* GetHackRangeTrigger() const;
    ClickableHackable* GetClickable() const;

    // Frame routine "Hacking": fills the bar over hackingTime, then succeeds, unless the
    // player moves first.
    Routine Hacking();
    // Frame routine "CheckToHackingUIPanel": one second after a cancel, offers the hack again
    // if the player is still in range and no panel is held.
    Routine CheckToHackingUIPanel();

    // Listens to the hack range.
    void OnEnable() override;
    // Stops listening to the range and to progression; a hack of this device that was
    // running releases the player's lock.
    void OnDisable() override;
    // Finds the player, hands this device to its clickable and listens to progression.
    void Start() override;

protected:
    // The device's action on success: the success sounds, the panel's hacked sign and its
    // release, the scheduled turn-off and the analytics report. Devices call it first.
    virtual void HackAction();

    // The hack is offered: takes a panel from the pool and places it over the device.
    void DisplayHackUIPanel();
    // Gives the held panel back to the pool (nothing without one).
    void ReleaseHackUIPanel();
    void OnHackingRangeEnter(Collider* obj);
    void OnHackingRangeExit(Collider* obj);
    void OnLevelCompleted();
    void OnLevelFailed();

    std::string itemName;
    float hackingTime = 0.5f;
    float autoTurnOffDuration = 0;
    Ref<ClickableHackable> hackClickableTrigger;
    Ref<CustomTrigger> hackRangeTrigger;
    Ref<Entity> hackingUIPanelPoint;
    Ref<AudioClip> hackInProgressSFX;
    Ref<AudioClip> hackSuccessSFX;
    Ref<AudioClip> hackFailSFX;
    SFXClip objectHackedSFX;
    SFXClip objectTurnedOffSFX;
    bool isHacked = false;
    bool playerInRange = false;
    Ref<Player> player;
    Ref<HackingUIPanel> hackingUIPanel;
    int hackStartSFXID = 0;

private:
    friend void RegisterGameHackingTypes();

    void SetClickableActive(bool active);
    // Ends a hack cut short without its action: releases the player's lock and stops the
    // in-progress sound; traces it as cancelled when the level has its outcome. Called when
    // the routine "Hacking" is stopped before the hack succeeds or is cancelled.
    void DropHack();
    // The level got its outcome: a running hack is dropped (its routine stopped: no action,
    // no OnHack, no report) and the panel goes back to the pool.
    void AbandonHackAtLevelEnd();
    // Writes a hacking event to the run trace with this device's entity name.
    void TraceEvent(const char* event) const;
    void ListenToProgress();

    EventConnection enterConnection_;
    EventConnection exitConnection_;
    EventConnection completedConnection_;
    EventConnection failedConnection_;
    EventConnection buttonConnection_;
};

}  // namespace nw
