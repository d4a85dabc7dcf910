#pragma once
// A door opened by a group of floor switches: each switch lights up as its trigger counts, the
// door receives "Open" when all have, and every lit switch goes dark when the group fails.

#include <vector>

#include "kit/audio/SFXClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameEvent.h"
#include "platform/core/Ref.h"

namespace nw {

class Animator;
class ChangeMultiMaterial;
class Entity;
class Material;
class MeshRenderer;
class MultiTriggerEvent;

class MultiSwitchDoor : public Component {
public:
    // One switch of the door, edited in level data: a bulb whose slot 1 shows on or off, a
    // button whose material and position show it too, and optional visuals shown while on.
    struct DoorSwitch {
        // The bulb; its material slot 1 shows the state (it needs at least two slots).
        Ref<ChangeMultiMaterial> bulbMatChanger;
        // The button; its material (slot 0) shows the state.
        Ref<MeshRenderer> buttonMeshRenderer;
        // Material of the on state.
        Ref<Material> onMat;
        // Material of the off state.
        Ref<Material> offMat;
        // The moving button.
        Ref<Entity> buttonTrans;
        // Where the button sits when on.
        Ref<Entity> buttonOnPos;
        // Where the button sits when off.
        Ref<Entity> buttonOffPos;
        // Shown only while the switch is on; may be empty.
        Ref<Entity> onVisuals;
        // The switch is on.
        bool On = false;

        // Shows the on (true) or off state on bulb, button and visuals and stores it in On.
        // Parts left empty are skipped.
        void Switch(bool on);
    };

    // OnSuccess listener: turns switch switchIndex on and clicks; an index without a switch
    // is ignored.
    void OnSwitchActivated(int switchIndex);
    // OnAllSuccess listener: opens the door with its sound.
    void OnAllSwitchesActivated();
    // OnFail listener: turns every lit switch off, in list order, then plays the fail sound.
    void OnAllSwitchesFailed();

    // The switches, index-aligned with the group's triggers.
    std::vector<DoorSwitch>& GetSwitches() { return switches; }

    // Listens to the group's OnSuccess, OnAllSuccess and OnFail (once; never removed).
    void OnEnable() override;
    // Warns when the group has more triggers than the door has switches.
    void Start() override;

private:
    friend void RegisterGameSwitchesTypes();

    std::vector<DoorSwitch> switches;
    SFXClip buttonClickSFX;
    SFXClip allSuccessSFX;
    SFXClip failSFX;
    Ref<MultiTriggerEvent> multiTrigger;
    Ref<Animator> doorAnimator;

    bool listening_ = false;
};

}  // namespace nw
