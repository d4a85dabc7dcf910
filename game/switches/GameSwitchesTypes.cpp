/*
 * Describes the switch components to the type registry, so that level data can fill their fields
 * by name and call their operations. The types they build on are registered first, then each
 * component, with the record DoorSwitch placed ahead of the MultiSwitchDoor that holds a list of
 * it. Each name is a string separate from the member it points to, so renaming a member alone
 * leaves the name used by level data unchanged.
 */
#include "game/switches/GameSwitchesTypes.h"

#include "game/guards/GameGuardsTypes.h"
#include "game/hacking/HackableDeviceTypes.h"
#include "game/level/GameLevelTypes.h"
#include "game/switches/ChangeMultiMaterial.h"
#include "game/switches/MultiSwitchDoor.h"
#include "game/switches/MultiTriggerEvent.h"
#include "game/switches/OneSwitchDoor.h"
#include "game/triggers/CustomTrigger.h"
#include "kit/audio/KitAudioTypes.h"
#include "platform/animation/Animator.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace nw {

void RegisterGameSwitchesTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a registration that led back here would return at once
    // instead of registering everything a second time.
    done = true;
    // Components, the trigger volumes, the player and SFXClip must exist first; the guards go
    // first so that the guard joins its Character base.
    RegisterGameGuardsTypes();
    RegisterHackableDeviceTypes();
    RegisterGameLevelTypes();
    RegisterKitAudioTypes();

    // The run-time values active and standing are registered along with the settings; the list of
    // counted colliders, the release routine and the event connections are not.
    RegisterType<OneSwitchDoor, Component>("OneSwitchDoor")
        .Field("doorAnimator", &OneSwitchDoor::doorAnimator)
        .Field("buttonTrans", &OneSwitchDoor::buttonTrans)
        .Field("buttonOnPoint", &OneSwitchDoor::buttonOnPoint)
        .Field("buttonOffPoint", &OneSwitchDoor::buttonOffPoint)
        .Field("buttonTrigger", &OneSwitchDoor::buttonTrigger)
        .Field("requiredStanding", &OneSwitchDoor::requiredStanding)
        .Field("pressedSFX", &OneSwitchDoor::pressedSFX)
        .Field("releasedSFX", &OneSwitchDoor::releasedSFX)
        .Field("active", &OneSwitchDoor::active)
        .Field("standing", &OneSwitchDoor::standing);

    // The per-trigger flags are not registered because Start builds them from the length of
    // triggers. TriggerEnter and TriggerExit are left out too: OnEnable binds them in code, each
    // with its trigger's index.
    RegisterType<MultiTriggerEvent, Component>("MultiTriggerEvent")
        .Field("OnAllSuccess", &MultiTriggerEvent::OnAllSuccess)
        .Field("OnSuccess", &MultiTriggerEvent::OnSuccess)
        .Field("OnFail", &MultiTriggerEvent::OnFail)
        .Field("ordered", &MultiTriggerEvent::ordered)
        .Field("triggers", &MultiTriggerEvent::triggers)
        .Field("lastTriggeredIndex", &MultiTriggerEvent::lastTriggeredIndex)
        .Field("successfulTriggersCount", &MultiTriggerEvent::successfulTriggersCount)
        .Op("TriggerSuccess", &MultiTriggerEvent::TriggerSuccess)
        .Op("AllSuccess", &MultiTriggerEvent::AllSuccess)
        .Op("Fail", &MultiTriggerEvent::Fail);

    // Only the forms that take a single material are operations; ChangeMaterial, which also needs
    // a slot number, is called from code.
    RegisterType<ChangeMultiMaterial, Component>("ChangeMultiMaterial")
        .Field("meshRenderer", &ChangeMultiMaterial::meshRenderer)
        .Op("ChangeMaterialOne", &ChangeMultiMaterial::ChangeMaterialOne)
        .Op("ChangeMaterialTwo", &ChangeMultiMaterial::ChangeMaterialTwo);

    using DoorSwitch = MultiSwitchDoor::DoorSwitch;
    // Has no Component base, since a DoorSwitch is a value inside a door's list and not a part of
    // an entity.
    RegisterType<DoorSwitch>("DoorSwitch")
        .Field("bulbMatChanger", &DoorSwitch::bulbMatChanger)
        .Field("buttonMeshRenderer", &DoorSwitch::buttonMeshRenderer)
        .Field("onMat", &DoorSwitch::onMat)
        .Field("offMat", &DoorSwitch::offMat)
        .Field("buttonTrans", &DoorSwitch::buttonTrans)
        .Field("buttonOnPos", &DoorSwitch::buttonOnPos)
        .Field("buttonOffPos", &DoorSwitch::buttonOffPos)
        .Field("onVisuals", &DoorSwitch::onVisuals)
        .Field("On", &DoorSwitch::On);

    // OnEnable already attaches these three operations to the group in code, so binding them to
    // the same events in level data as well would run each of them twice.
    RegisterType<MultiSwitchDoor, Component>("MultiSwitchDoor")
        .Field("switches", &MultiSwitchDoor::switches)
        .Field("buttonClickSFX", &MultiSwitchDoor::buttonClickSFX)
        .Field("allSuccessSFX", &MultiSwitchDoor::allSuccessSFX)
        .Field("failSFX", &MultiSwitchDoor::failSFX)
        .Field("multiTrigger", &MultiSwitchDoor::multiTrigger)
        .Field("doorAnimator", &MultiSwitchDoor::doorAnimator)
        .Op("OnSwitchActivated", &MultiSwitchDoor::OnSwitchActivated)
        .Op("OnAllSwitchesActivated", &MultiSwitchDoor::OnAllSwitchesActivated)
        .Op("OnAllSwitchesFailed", &MultiSwitchDoor::OnAllSwitchesFailed);
}

}  // namespace nw
