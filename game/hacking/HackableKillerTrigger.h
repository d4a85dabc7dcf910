#pragma once
// A switchable kill zone: while active, its zone and visual show and any character entering
// the zone dies (thrown by an explosion with useBombForce); the player's death fails the
// level once. With a target skin set, the victim's ragdoll switches to it. Level data switches it
// with Activate, Deactivate and Switch, typically from a hackable's OnHack or OnTurnedOff.

#include <vector>

#include "game/hacking/KillZone.h"
#include "kit/camera_ui/SwitchSkins.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace nw {

class AudioClip;
class Collider;
class CustomTrigger;
class Entity;

class HackableKillerTrigger : public Component {
public:
    // Marks the zone active and shows its zone and visual.
    void Activate();
    // Marks the zone inactive and hides its zone and visual.
    void Deactivate();
    // Deactivate when active, Activate otherwise.
    void Switch();
    // Zone listener: kills the collider's living character; for the player the running level
    // fails first (once). Colliders without a character, or with a dead one, are ignored.
    void Triggered(Collider* coll);
    // Whether the zone kills.
    bool IsActive() const { return isActive; }

    // Listens to the zone.
    void OnEnable() override;
    // Stops listening to the zone.
    void OnDisable() override;
    // Applies the initial state of isActive.
    void Start() override;

private:
    friend void RegisterHackableDeviceTypes();

    void SetShown(bool shown);

    bool isActive = false;
    Ref<CustomTrigger> killerTrigger;
    Ref<Entity> killerVisual;
    std::vector<Ref<AudioClip>> triggeredSFXS;
    float sfxVolume = 0.3f;
    bool flash = false;
    bool shake = false;
    bool useBombForce = false;
    float force = 0;
    float radius = 0;
    float upwardModifier = 0;
    // The skin a victim's ragdoll switches to, when its target skin is set.
    SwitchSkins::SwitchSkinsData switchSkinsData;

    KillZone killZone_;
};

}  // namespace nw
