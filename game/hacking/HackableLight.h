#pragma once
// A light the player hacks dark. While hacked, every guard inside its area (the trigger's box
// and layer mask) and every guard who walks in sees only its short distance; a guard who walks
// out, and every guard inside when the light is turned off, sees its normal distance again.

#include "game/hacking/Hackable.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Collider;
class CustomTrigger;

class HackableLight : public Hackable {
public:
    // Base turn-off, then every guard in the area regains its normal sight.
    void TurnOff() override;
    // Listens to the area (after the base hooks).
    void OnEnable() override;
    // Stops listening to the area (after the base hooks).
    void OnDisable() override;
    // Area listener: a guard entering while hacked becomes short-sighted.
    void OnEnter(Collider* other);
    // Area listener: a guard leaving while hacked regains its normal sight.
    void OnExit(Collider* other);

protected:
    // Base action, then every guard in the area becomes short-sighted.
    void HackAction() override;

private:
    friend void RegisterHackableDeviceTypes();

    // Calls SetVisionDistance(shortDistance) on every guard overlapping the area's box.
    void SetVisionInArea(bool shortDistance);

    Ref<CustomTrigger> trigger;

    EventConnection enterConnection_;
    EventConnection exitConnection_;
};

}  // namespace nw
