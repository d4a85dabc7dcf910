#pragma once
// A pressure plate and its door. The door receives "Open" when the number of bodies on the
// plate reaches requiredStanding and "Close" when it drops below (once per transition). A body
// other than the player locks the plate for good with the door open; when that body is a
// remote-controlled vehicle, the vehicle is stopped and control goes back to the player 1.5 s
// later.

#include <cstdint>
#include <vector>

#include "kit/audio/SFXClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace nw {

class Animator;
class Collider;
class CustomTrigger;
class Entity;

class OneSwitchDoor : public Component {
public:
    // Plate listener: counts the body and opens the door when exactly enough stand on it.
    void OnEnter(Collider* col);
    // Plate listener: uncounts a counted body and closes the door when the count drops from
    // requiredStanding to one below it.
    void OnExit(Collider* col);

    // How many counted bodies stand on the plate now.
    std::int32_t GetStanding() const { return standing; }
    // How many bodies must stand on the plate to open the door.
    std::int32_t GetRequiredStanding() const { return requiredStanding; }
    // False once a body other than the player has pressed the plate (for good).
    bool IsActive() const { return active; }

    // Listens to the plate's volume.
    void OnEnable() override;
    // Stops listening to the plate's volume.
    void OnDisable() override;
    // Reports a requiredStanding below 1, with which the door could never open.
    void Start() override;

private:
    friend void RegisterGameSwitchesTypes();

    // Hands control back from a stopped vehicle to the scene's player.
    void GiveControlBack();

    Ref<Animator> doorAnimator;
    Ref<Entity> buttonTrans;
    Ref<Entity> buttonOnPoint;
    Ref<Entity> buttonOffPoint;
    Ref<CustomTrigger> buttonTrigger;
    std::int32_t requiredStanding = 1;
    SFXClip pressedSFX;
    SFXClip releasedSFX;
    bool active = true;
    RoutineHandle closingButtonEnum;
    std::int32_t standing = 0;

    // The colliders counted in standing, so that one which entered while nobody listened
    // cannot uncount a body that did count.
    std::vector<Ref<Collider>> counted_;
    EventConnection enterConnection_;
    EventConnection exitConnection_;
};

}  // namespace nw
